// The base of the schedule windows.
#include "schedules/windows/ScheduleDialog.h"

#include <QCloseEvent>
#include <QLabel>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "platform/WindowHost.h"
#include "platform/widgets/CloseBox.h"
#include "platform/widgets/WidgetServices.h"
#include "schedules/ScheduleFrame.h"
#include "worksheet/MainView.h"

namespace vesk::schedules {

// CustomizeWindowHint turns off the default title bar buttons, and only the title is asked for
// again. The size is fixed because the controls are laid out from a table for these exact
// dimensions.
ScheduleDialog::ScheduleDialog(OpenReturns& returns, const char* name, const char* caption, int widthTwips,
                               int heightTwips, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), returns_(returns) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(caption));
    setModal(true);
    setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    showWithoutCloseBox(this);
}

controls::ControlSet ScheduleDialog::build(std::span<const controls::ControlSpec> table) {
    return controls::buildControls(this, table);
}

void ScheduleDialog::centre() { centreOnScreen(this); }

// Each control is tried as each of the three input types in turn; anything else, a null pointer
// included, is passed over silently.
void ScheduleDialog::enterActsAsTab(std::initializer_list<QWidget*> list) {
    for (QWidget* w : list) {
        if (auto* n = qobject_cast<controls::NumberEdit*>(w))
            n->setEnterMovesNext(true);
        else if (auto* c = qobject_cast<controls::CheckBox*>(w))
            c->setEnterMovesNext(true);
        else if (auto* o = qobject_cast<controls::OptionButton*>(w))
            o->setEnterMovesNext(true);
    }
}

void ScheduleDialog::setUpAmountBox(QWidget* box, int decimals, double max) {
    auto* n = qobject_cast<controls::NumberEdit*>(box);
    if (!n) return;
    // The limits are in place before the value, so the starting 0 is set under the box's own
    // range.
    n->setDecimalPlaces(decimals);
    n->setMinValue(0);
    n->setMaxValue(max);
    n->setValue(0);
}

void ScheduleDialog::wrapLabels(std::initializer_list<QWidget*> labels) {
    for (QWidget* w : labels)
        if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
}

// Qt calls this for Escape, and QDialog::closeEvent calls it too, so closing_ tells a real close
// from a key press. By default Escape runs through escapePressed, closeRequested and unloadNow,
// which sets closing_ and rejects the dialog.
void ScheduleDialog::reject() {
    if (closing_) QDialog::reject();
    else escapePressed();
}

void ScheduleDialog::unloadNow() {
    closing_ = true;
    QDialog::reject();
}

void ScheduleDialog::closeAccepted() {
    closing_ = true;
    accept();
}

// The dialog is modal and blocks the other windows while open, so it closes before the main window
// is brought forward.
void ScheduleDialog::finishOk() {
    closeAccepted();
    showMainAfterOk();
}

void ScheduleDialog::closeEvent(QCloseEvent* event) {
    // The window host's unload and the program's end close windows through close().
    if (closing_ || event->spontaneous() == false) {
        closing_ = true;
        QDialog::closeEvent(event);
        return;
    }
    // The window asks for no close box, but a window manager may give it one anyway (and Alt+F4): the
    // user's close is then taken as closeRequested says, never left without an answer.
    event->ignore();
    closeRequested();
}

void showMainWindowNow() {
    MainView* view = mainView();
    auto* window = view ? qobject_cast<QWidget*>(view->window()) : nullptr;
    // With no main view, or one whose window is not a QWidget, nothing is shown and the call has
    // no effect.
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace vesk::schedules
