// The business district add-on window.
#include "schedules/windows/frmBusDist.h"

#include <QEvent>
#include <QTimer>

#include "core/Links.h"
#include "platform/Shell.h"
#include "platform/WindowHost.h"
#include "schedules/ScheduleFrame.h"
#include "schedules/frmBusDist.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// Each row gives a control's name, kind, position, size and caption, and the last field, where
// present, names the frame that holds it. Positions inside Frame1 count from the frame, not the
// window: ctlRate has 300 as its top although Frame1 itself starts at 1740. The names are the keys
// the constructor looks up, so renaming a row means changing its lookup as well.
const controls::ControlSpec kBusDistControls[] = {
    {"Label9", ControlKind::Label, 240, 120, 6000, 1500,
     "Important Note: Use this for Municipal Business District tax add-on. Enter only the add-on rate as a "
     "percent, like .25 for 1/4% or 1.00 for 1.00%. The rate entered here will be reflected in the total general "
     "merchandise rate for this client.  This add-on is NOT date sensitive in Vesk Tax.  (If calculating a return "
     "prior to when this add-on went into effect, Cancel this Add-On and put in back on when finished.)"},
    {"Frame1", ControlKind::Frame, 240, 1740, 6000, 1200, "Business District Add-On"},
    {"Label1", ControlKind::Label, 240, 360, 2400, 300, "Add-On Rate:", "Frame1"},
    {"ctlRate", ControlKind::Currency, 2760, 300, 1500, 330, " 0.00", "Frame1"},
    {"ctlCancelBD", ControlKind::Check, 240, 780, 5000, 300, "Cancel Business District Add-On", "Frame1"},
    {"OK", ControlKind::Button, 2640, 3060, 1200, 400, "OK"},
    {"Label4", ControlKind::Label, 240, 3600, 6000, 900,
     "Click on the hyperlink below to view the current Sales Tax Rate Reference Manual. Information about Business "
     "District tax add-on (including street addresses) is toward end of manual. (This requires internet and PDF "
     "reader capability.)"},
    {"Label3", ControlKind::Label, 240, 4560, 6000, 300, "Link to IDOR Sales Tax Rate Finder"},
};
}  // namespace

frmBusDist::frmBusDist(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmBusDist", "Business District Add-On", 6480, 5040, owner) {
    const controls::ControlSet ui = build(kBusDistControls);
    Frame1 = ui.get<QGroupBox>("Frame1");
    ctlRate = ui.get<controls::CurrencyEdit>("ctlRate");
    ctlCancelBD = ui.get<controls::CheckBox>("ctlCancelBD");
    OK = ui.get<QPushButton>("OK");
    Label1 = ui.get<QLabel>("Label1");
    Label3 = ui.get<QLabel>("Label3");
    Label4 = ui.get<QLabel>("Label4");
    Label9 = ui.get<QLabel>("Label9");
    // The rate is held as a percent with two decimals and a limit of 100, so a quarter percent is
    // entered as 0.25, not as 0.0025.
    setUpAmountBox(ctlRate, 2, 100);
    wrapLabels({Label9, Label4});
    enterActsAsTab({ctlRate, ctlCancelBD});
    OK->setAutoDefault(false);
    Label3->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the link's mouse events are caught in eventFilter.
    Label3->installEventFilter(this);
    connect(OK, &QPushButton::clicked, this, &frmBusDist::OK_Click);
    Form_Load();
}

void frmBusDist::paintLink(const QColor& colour) {
    QPalette p = Label3->palette();
    p.setColor(QPalette::WindowText, colour);
    Label3->setPalette(p);
}

void frmBusDist::Form_Load() {
    centre();
    paintLink(Qt::blue);
    QFont f = Label3->font();
    f.setUnderline(true);
    Label3->setFont(f);
    const BusDistEntry e = LoadBusDist(scheduleRecord(), multiSite());
    // A loaded rate of zero leaves the box with the text it was built with.
    if (e.ctlRate != 0) ctlRate->setValue(e.ctlRate);
    // The check box starts clear whatever was loaded, so cancelling has to be chosen anew each
    // time the window opens.
    ctlCancelBD->setValue(0);
}

void frmBusDist::showEvent(QShowEvent* event) {
    ScheduleDialog::showEvent(event);
    // Qt sends another show event when a hidden window is shown again; the flag keeps the focus
    // step to the first one.
    if (activated_) return;
    activated_ = true;
    // After the window is on the screen, so that the focus it gets is not overridden by the showing.
    QTimer::singleShot(0, this, &frmBusDist::Form_Activate);
}

void frmBusDist::Form_Activate() {
    // A rate loaded with the client: Enter accepts it.
    if (busDistFocusOnOk()) OK->setFocus();
}

void frmBusDist::Label3_Click() {
    windowHost().find(QStringLiteral("frmUpdateHyperlink"));
    // The registration check decides only the status text, which is written over Label1's caption;
    // the page is requested either way.
    if (shell().isBrowserRegistered()) {
        const QString browser = shell().browserName();
        Label1->setText(QStringLiteral("Launching ") + (browser.isEmpty() ? QStringLiteral("web browser") : browser));
    }
    if (!OpenWebPage(QString::fromLatin1(kRateFinderAddress))) Label1->setText(QStringLiteral("Error"));
}

bool frmBusDist::eventFilter(QObject* watched, QEvent* event) {
    // Both mouse events are consumed here, so the label does not handle them itself. The link
    // turns yellow on the press and opens on the release, then stays red until it is pressed
    // again.
    if (watched == Label3) {
        if (event->type() == QEvent::MouseButtonPress) {
            paintLink(Qt::yellow);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            paintLink(Qt::red);
            Label3_Click();
            return true;
        }
    }
    return ScheduleDialog::eventFilter(watched, event);
}

void frmBusDist::OK_Click() {
    book::Workbook& book = scheduleBook(returns_);
    BusDistEntry e;
    e.ctlRate = ctlRate->value();
    e.ctlCancelBD = ctlCancelBD->value() != 0;
    // A false result leaves the window open with the entries still in it, so finishOk has to stay
    // behind this test.
    if (OkBusDist(book, scheduleRecord(), multiSite(), e)) finishOk();
}

}  // namespace vesk::schedules
