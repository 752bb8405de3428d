// The e-file status windows.
#include "efile/windows/StatusWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Globals.h"
#include "efile/Transmission.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"

namespace vesk {

namespace {

// The client area's width: 6030 twips.
constexpr int kClientWidthTwips = 6030;

// Returns the widget with its own type, so that it can be created and named in one expression. The
// object name matters: setWindowControlText and setWindowControlAvailable find a control by it.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QFont sansSerif(int points, bool bold) {
    QFont f(QStringLiteral("MS Sans Serif"));
    // Where the named font is not installed, the hint has Qt choose a sans serif one in its place.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

}  // namespace

// Sets up the frame, font and empty column that the status windows share; each derived constructor
// then adds its own rows. `name` becomes the object name, `closeBox` decides whether the title bar
// offers a close button.
EFileStatusWindow::EFileStatusWindow(QWidget* owner, const char* name, const QString& caption, bool closeBox)
    : QDialog(owner) {
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    // CustomizeWindowHint switches off the default title bar buttons, so a close box appears only
    // when its flag is added below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox) flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setFont(sansSerif(8, false));
    // Creating the layout with `this` installs it on the dialog. The derived constructors rely on
    // that when they cast layout() back to QVBoxLayout, so this type must not change on its own.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twipsToPixels(360), twipsToPixels(240), twipsToPixels(360), twipsToPixels(240));
    layout->setSpacing(twipsToPixels(180));
    // A fixed border: the window takes the size its contents need, at least the client width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(twipsToPixels(kClientWidthTwips));
}

QLabel* EFileStatusWindow::boldLabel(const char* name, const QString& text, bool wrap) {
    QLabel* l = plainLabel(name, text, wrap);
    // The larger font comes after the wrapping is set up. A wrapped label has a fixed width, so
    // the bigger text makes it taller and not wider.
    l->setFont(sansSerif(12, true));
    return l;
}

QLabel* EFileStatusWindow::plainLabel(const char* name, const QString& text, bool wrap) {
    auto* l = named(new QLabel(text, this), name);
    if (!wrap) return l;
    l->setWordWrap(true);
    // Wrapped at the client width, so the window does not grow sideways with long texts.
    l->setFixedWidth(twipsToPixels(kClientWidthTwips - 720));
    return l;
}

QLineEdit* EFileStatusWindow::formField(const char* name) {
    // The form type is copied while the window is built. It must be in transmissionState() before
    // the window is created, as a later change does not reach the field.
    auto* f = named(new QLineEdit(efile::transmissionState().gblEFileFormType, this), name);
    f->setReadOnly(true);
    // Together with the missing frame and the button background this makes the field look and act
    // like a label: neither Tab nor a click puts the cursor in it.
    f->setFocusPolicy(Qt::NoFocus);
    f->setFrame(false);
    f->setFont(sansSerif(18, false));
    f->setStyleSheet(QStringLiteral("background: palette(button);"));
    // Takes the greater of 1215 twips and the width of "ST-14" plus 16 pixels, so the longest form
    // name is not cut off where the font runs wide. The font must be set before this line, because
    // the measurement uses it.
    f->setFixedWidth(std::max(twipsToPixels(1215), f->fontMetrics().horizontalAdvance(QStringLiteral("ST-14")) + 16));
    return f;
}

QPushButton* EFileStatusWindow::okButton() {
    auto* b = named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    // As the default button it also answers Enter. Its click goes to accept(), which closes the
    // dialog.
    b->setDefault(true);
    b->setMinimumWidth(twipsToPixels(1215));
    connect(b, &QPushButton::clicked, this, &QDialog::accept);
    return b;
}

// Builds the row "Waiting 0 Seconds" and keeps the number's label in the member Seconds, which
// event() uses to reset it. The label also bears the object name "Seconds", so code outside can
// write the count by name.
QLabel* EFileWaitingWindow::countRow(QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addWidget(boldLabel("Label2", QStringLiteral("Waiting"), false));
    Seconds = boldLabel("Seconds", QStringLiteral("0"), false);
    Seconds->setAlignment(Qt::AlignCenter);
    // Room for two digits is reserved from the start: ten steps of 2 seconds count up to 20, and
    // the row must not shift when the count passes 9.
    Seconds->setMinimumWidth(Seconds->fontMetrics().horizontalAdvance(QStringLiteral("20")) + 12);
    row->addWidget(Seconds);
    row->addWidget(boldLabel("Label3", QStringLiteral("Seconds"), false));
    row->addStretch();
    layout->addLayout(row);
    return Seconds;
}

bool EFileWaitingWindow::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Show:
        // The hourglass is the window's own pointer; the Cancel button keeps the arrow.
        setCursor(Qt::WaitCursor);
        break;
    case QEvent::WindowActivate:
        // The activation can come before countRow() has made the label, hence the test. Each later
        // activation also puts the shown count back to 0.
        if (Seconds) Seconds->setText(QStringLiteral("0"));
        break;
    // The window is passed as the timer's context, so the queued call is dropped if the window is
    // destroyed first.
    case QEvent::WindowDeactivate:
        // Once the activation has settled: the window now active is known then.
        QTimer::singleShot(0, this, &EFileWaitingWindow::takeFocusBack);
        break;
    default: break;
    }
    return EFileStatusWindow::event(e);
}

// Takes the focus back only from another window of this program that is not modal. activeWindow()
// is null while another program is in front, and a wait that has already hidden its window must
// not raise it again.
void EFileWaitingWindow::takeFocusBack() {
    QWidget* active = QApplication::activeWindow();
    // Another program's window, or a modal window of this one (a message or print dialog while the
    // acknowledgements are processed), keeps the focus.
    if (!isVisible() || !active || active == this || QApplication::activeModalWidget()) return;
    raise();
    activateWindow();
}

void EFileWaitingWindow::closeEvent(QCloseEvent* e) {
    // The window manager's close (a close box, Alt+F4) is refused: the wait closes the window.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    EFileStatusWindow::closeEvent(e);
}

void EFileWaitingWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return;  // a dialog's Esc would hide the window while the wait goes on
    EFileStatusWindow::keyPressEvent(e);
}

frm_eFileWaiting::frm_eFileWaiting(QWidget* owner)
    : EFileWaitingWindow(owner, "frm_eFileWaiting", QStringLiteral("Waiting for response..."), false) {
    // The cast holds because the base constructor installed a QVBoxLayout. The name needs `this->`
    // as the local variable hides the member function.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(boldLabel("Label1", QStringLiteral("Waiting for IDOR to verify that return was Received.\n"
                                                         "We'll give it 20 seconds max...")));
    countRow(layout);
    // This window has no button or field, so it takes the keyboard focus itself and its key
    // handling gets the keys.
    setFocusPolicy(Qt::StrongFocus);
}

frm_eFileReceived::frm_eFileReceived(QWidget* owner)
    : EFileStatusWindow(owner, "frm_eFileReceived", QStringLiteral("Return Received"), false) {
    // The transmission's waiting window is done once the receipt shows.
    windowHost().unload(QStringLiteral("frm_eFileWaiting"));
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(formField("ctlFormType"));
    layout->addWidget(boldLabel("Label1", QStringLiteral("Return has been Received by IDOR.  Any time after 30 minutes "
                                                         "from now, you can click on Get Ack's to get an acknowledgement "
                                                         "from IDOR that the return was Accepted.")));
    layout->addWidget(okButton(), 0, Qt::AlignHCenter);
    // Modal, so the other windows take no input until OK is pressed. takeFocusBack() also leaves
    // the focus alone while a modal window is up.
    setModal(true);
}

// Reads the form type and the failure cause from transmissionState() while it is built, so both
// must be set before the window is created. An empty cause gives the text about the 20-second
// wait; any other is shown itself, followed by the advice to correct it and send again.
frm_eFileTransmitFailed::frm_eFileTransmitFailed(QWidget* owner)
    : EFileStatusWindow(owner, "frm_eFileTransmitFailed", QStringLiteral("eFile Transmit Failed"), true) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(formField("ctlTaxType"));
    layout->addWidget(boldLabel("Label1", QStringLiteral("eFile Transmit Failed. Return was not filed!")));
    // A failure the program can name is told as it is: the Internet is not its cause.
    const QString cause = efile::transmissionState().failureCause;
    layout->addWidget(plainLabel("Label2", cause.isEmpty()
        ? QStringLiteral("We waited 20 seconds for a response from IDOR and got nothing. Save the return and try again "
                         "in a few minutes. If you continue to get this message, please make sure that this computer "
                         "can get on to the Internet before calling for support.")
        : cause + QStringLiteral("\n\nSave the return, correct this and eFile it again.")));
    layout->addWidget(okButton(), 0, Qt::AlignHCenter);
    setModal(true);
}

frm_eFileWaiting2::frm_eFileWaiting2(QWidget* owner)
    : EFileWaitingWindow(owner, "frm_eFileWaiting2", QStringLiteral("Waiting for response..."), false) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(boldLabel("Label1", QStringLiteral("Waiting for IDOR to send us ack's. We'll give it 20 seconds...")));
    layout->addWidget(boldLabel("Label4", QStringLiteral("(You can click Cancel below after 4 seconds.)")));
    countRow(layout);
    buttCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "buttCancel");
    buttCancel->setToolTip(QStringLiteral("Cancel retrieving ack's from IDOR."));
    // A child widget takes over its parent's pointer, so without this line the button would show
    // the window's hourglass.
    buttCancel->setCursor(Qt::ArrowCursor);
    buttCancel->setMinimumWidth(twipsToPixels(1335));
    // The button starts hidden and disabled, the two properties that setWindowControlAvailable()
    // switches together when the wait offers it.
    buttCancel->setVisible(false);
    buttCancel->setEnabled(false);
    // The row keeps its place while the button is hidden, so the window does not jump when it shows.
    QSizePolicy keep = buttCancel->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    buttCancel->setSizePolicy(keep);
    layout->addWidget(buttCancel, 0, Qt::AlignHCenter);
    connect(buttCancel, &QPushButton::clicked, this, [this] {
        // The click stops nothing by itself: it leaves a flag for the wait to find. The flag is
        // set before close(), which is not spontaneous and so passes closeEvent().
        gbl().gblEFileWaitCancel = true;
        close();
    });
}

frm_eFileGetAcksFailed::frm_eFileGetAcksFailed(QWidget* owner)
    : EFileStatusWindow(owner, "frm_eFileGetAcksFailed", QStringLiteral("eFile Get Ack's Failed"), false) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    QLabel* l = boldLabel("Label1", QStringLiteral("eFile Get Acknowledgements Finished (or Failed)."));
    l->setAlignment(Qt::AlignCenter);
    layout->addWidget(l);
    layout->addWidget(plainLabel("Label2", QStringLiteral(
        "If you expected to get an ACK from IDOR and got nothing, try again in a few minutes. If you continue to "
        "get this message, please make sure that this computer can get on to the Internet before calling for "
        "support.")));
    layout->addWidget(okButton(), 0, Qt::AlignHCenter);
    setModal(true);
}

// Ties each window name to a function that builds a new window, so a constructor reads the
// transmission state of the moment it is called. The names must match those used to find or unload
// the windows, such as "frm_eFileWaiting" in frm_eFileReceived.
void registerEFileWindows(WidgetWindowHost& host) {
    host.registerWindow(QStringLiteral("frm_eFileWaiting"), [](QWidget* o) { return new frm_eFileWaiting(o); });
    host.registerWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* o) { return new frm_eFileReceived(o); });
    host.registerWindow(QStringLiteral("frm_eFileTransmitFailed"),
                        [](QWidget* o) { return new frm_eFileTransmitFailed(o); });
    host.registerWindow(QStringLiteral("frm_eFileWaiting2"), [](QWidget* o) { return new frm_eFileWaiting2(o); });
    host.registerWindow(QStringLiteral("frm_eFileGetAcksFailed"),
                        [](QWidget* o) { return new frm_eFileGetAcksFailed(o); });
}

}  // namespace vesk
