// The splash, About and help windows.
#include "core/windows/InfoWindows.h"

#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/Links.h"
#include "platform/widgets/WidgetServices.h"

namespace vesk {
namespace {

// Builds the splash, About and help windows in code and handles their few clicks. The small
// helpers here create each label with its object name and font, and the constructors lay the
// widgets out; parents own them, so nothing is deleted by hand. Plain labels have no click signal,
// so the splash and the link window watch for mouse releases through event filters, while the
// buttons use ordinary connections. Web links go through one function that shows a failure in the
// link itself.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Changes the font family but keeps the point size the label had by default, so the text follows
// the desktop's size. Callers that need bold or larger text adjust the font afterwards.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = named(new QLabel(text, parent), name);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(l->font().pointSize());
    l->setFont(f);
    return l;
}

// The logo is drawn as white text on a coloured square of fixed size, so no image file has to be
// found at run time.
QLabel* logo(QWidget* parent) {
    auto* l = named(new QLabel(parent), "imgLogo");
    l->setText(QStringLiteral("VT"));
    QFont f(QStringLiteral("Arial"), 28, QFont::Bold);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(72, 72);
    l->setStyleSheet(QStringLiteral("color: white; background: #1f4e79;"));
    return l;
}

}  // namespace

// The window has no frame and so no close button; a key press or a click on Frame1 takes its
// place.
frmSplash::frmSplash(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
    auto* outer = new QVBoxLayout(this);
    Frame1 = named(new QWidget(this), "Frame1");
    outer->addWidget(Frame1);
    auto* grid = new QGridLayout(Frame1);
    imgLogo = logo(Frame1);
    Label1 = label(Frame1, "Label1", QStringLiteral("Software Solutions"));
    lblCompanyProduct = label(Frame1, "lblCompanyProduct", QStringLiteral("RORUREZ"));
    lblProductName = label(Frame1, "lblProductName", QStringLiteral("Vesk Tax -IL"));
    // The font is copied, changed and set again, because a widget's font cannot be altered in
    // place.
    QFont big = lblProductName->font();
    big.setPointSize(24);
    big.setBold(true);
    lblProductName->setFont(big);
    lblPlatform = label(Frame1, "lblPlatform", QStringLiteral("for Windows"));
    lblVersion = label(Frame1, "lblVersion", versionText());
    lblCompany = label(Frame1, "lblCompany", QStringLiteral("Rorurez Software Solutions, Inc."));
    lblCopyright = label(Frame1, "lblCopyright", QStringLiteral("Copyright Rorurez Software Solutions, Inc. All rights reserved."));
    // The logo spans the first three rows beside the names; the last two lines of text span both
    // columns.
    grid->addWidget(imgLogo, 0, 0, 3, 1);
    grid->addWidget(lblCompanyProduct, 0, 1);
    grid->addWidget(Label1, 1, 1);
    grid->addWidget(lblProductName, 2, 1);
    grid->addWidget(lblPlatform, 3, 1);
    grid->addWidget(lblVersion, 4, 1);
    grid->addWidget(lblCompany, 5, 0, 1, 2);
    grid->addWidget(lblCopyright, 6, 0, 1, 2);
    // The labels do not handle mouse events, so a click on one passes up to Frame1 and reaches
    // this filter too. One filter therefore covers the whole panel.
    Frame1->installEventFilter(this);
    // Without a focus policy the window would not take the keyboard focus, and keyPressEvent would
    // not be reached.
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QStringLiteral("Vesk Tax -IL"));
    // The size has to be settled before centring, which would otherwise work with the wrong one.
    adjustSize();
    centreOnScreen(this);
}

void frmSplash::keyPressEvent(QKeyEvent*) { close(); }

// Acts on the release, not the press, and returns true so that the click goes no further once the
// window is closing. Every other event takes the normal path.
bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Frame1 && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("About Vesk Tax-IL"));
    auto* grid = new QGridLayout(this);
    imgLogo = logo(this);
    lblTitle = label(this, "lblTitle", QStringLiteral("Vesk Tax-IL"));
    lblVersion = label(this, "lblVersion", versionText());
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdSysInfo = named(new QPushButton(QStringLiteral("&System Info..."), this), "cmdSysInfo");
    // Makes Enter press OK.
    cmdOK->setDefault(true);
    grid->addWidget(imgLogo, 0, 0, 2, 1);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(cmdOK, 0, 2);
    grid->addWidget(cmdSysInfo, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::cmdOK_Click() { accept(); }
void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

frmHelp1::frmHelp1(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Help"));
    auto* layout = new QVBoxLayout(this);
    Label24 = label(this, "Label24", QStringLiteral("For further help call:  ") + QLatin1String(kSupportPhone));
    Label23 = label(this, "Label23", QStringLiteral("Click on a link below to get information:"));
    Label3 = label(this, "Label3", QStringLiteral("Link to IDOR Sales Tax Rate Finder"));
    Label1 = label(this, "Label1", QStringLiteral("Link to Latest IDOR Sales Tax Rate Changes"));
    Label2 = label(this, "Label2", QStringLiteral("Link to Vesk Tax efile Instructions"));
    // Bold is set for all five labels here; the next loop starts from each link's current font, so
    // the underline is added and the bold stays.
    for (QLabel* l : {Label24, Label23, Label3, Label1, Label2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        layout->addWidget(l);
    }
    // Only these three are links. The colour, underline and hand cursor merely look like one; the
    // event filter makes them react. A new link needs an entry in this list and a branch in
    // eventFilter.
    for (QLabel* link : {Label3, Label1, Label2}) {
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
        link->setStyleSheet(QStringLiteral("color: #0000ff;"));
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    adjustSize();
    centreOnScreen(this);
}

// The watched object tells which link was clicked. A handled release returns true and stops there;
// a release on anything else, and all other events, go to the base class.
bool frmHelp1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label3) Label3_Click();
        else if (watched == Label1) Label1_Click();
        else if (watched == Label2) Label2_Click();
        else return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A failure replaces the link's text with "Error" instead of opening a message box. The label
// stays clickable, since the filter compares the widget and not its text.
void frmHelp1::openLink(QLabel* link, const QString& address) {
    if (!OpenWebPage(address)) link->setText(QStringLiteral("Error"));
}

void frmHelp1::Label3_Click() { openLink(Label3, QString::fromLatin1(kRateFinderAddress)); }
void frmHelp1::Label1_Click() { openLink(Label1, QString::fromLatin1(kRateChangesAddress)); }
// This address comes from a function, the other two from constants.
void frmHelp1::Label2_Click() { openLink(Label2, eFileInstructionsAddress()); }

// One literal joined from adjacent pieces: each piece needs its own blank at the end where a
// sentence runs on, and a double line break separates the paragraphs.
QString medHelpText() {
    return QStringLiteral(
        "Part of Madison County and part of St. Clair County lie outside the East St. Louis MED area. Vesk Tax "
        "assumes MED for any location you choose in either county. For the non-MED areas (townships) of these two "
        "counties, adjust the rate as follows.\n\n"
        "For Madison County: click on the option '6.25% - All other IL counties' in the Basic Rates section. This "
        "reduces the General Merchandise and Food rates to the non-MED rates.\n\n"
        "For St. Clair County: uncheck 'St. Clair Co. MED township'. This reduces the General Merchandise and Food "
        "rates to the non-MED rates.\n\n"
        "Special note: in the non-MED, unincorporated areas of both counties the rate cannot be matched to the rate "
        "showing 'per IDOR File', because the state's file has no separate location code for these areas (yet). "
        "Match the taxpayer's preprinted rate on their ST-1 or ST-2.");
}

// As a tool window it gets a small title bar and stays above its owner, so the advice can remain
// in view beside the rates.
frmMEDHelp::frmMEDHelp(QWidget* owner) : QDialog(owner, Qt::Tool) {
    setWindowTitle(QStringLiteral("MED Help for St. Clair / Madison County Rates"));
    auto* layout = new QVBoxLayout(this);
    fpMemo1 = named(new QPlainTextEdit(this), "fpMemo1");
    // Read-only still lets the user select, copy and scroll the text.
    fpMemo1->setReadOnly(true);
    fpMemo1->setPlainText(medHelpText());
    ctlClose = named(new QPushButton(QStringLiteral("Close"), this), "ctlClose");
    layout->addWidget(fpMemo1);
    layout->addWidget(ctlClose, 0, Qt::AlignRight);
    connect(ctlClose, &QPushButton::clicked, this, &frmMEDHelp::ctlClose_Click);
    // A fixed starting size instead of adjustSize: the text wraps and scrolls inside the box, so
    // it does not set the window's size.
    resize(480, 320);
    centreOnScreen(this);
}

void frmMEDHelp::ctlClose_Click() { accept(); }

}  // namespace vesk
