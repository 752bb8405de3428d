// The base of every schedule and companion-return window: a fixed-size modal dialog laid out from a
// control table, centred when it loads, with no close box and, but for the debit window, no Cancel: it is
// left through its OK (by a click, or Enter on the focused OK), or with nothing written by Escape or,
// where a window manager shows a close box anyway, that close box (the debit window: its Cancel).
//
// How a schedule window uses it:
//   class frmFood : public ScheduleDialog { ... };
//   ctor: ScheduleDialog(returns, "frmFood", "Food/Drug Receipts Entry", w, h, owner); ui = build(kTable);
//         enterActsAsTab({...input controls...}); connect OK to OK_Click; then Form_Load() which
//         starts with centre() and reads its workbook through schedules::scheduleBook(returns_, scope).
//   OK_Click: if (!schedules::runScheduleOk(rs, writes)) return; set the gbl flag; finishOk();
// The procedures (workbook and record by mode, cell writes, B23/B24 texts) are in
// schedules/ScheduleFrame.h. registerScheduleWindowsA() and its siblings register the windows.
#pragma once

#include <QDialog>
#include <initializer_list>
#include <span>

#include "controls/ControlTable.h"

namespace vesk {
class OpenReturns;
}

namespace vesk::schedules {

class ScheduleDialog : public QDialog {
    Q_OBJECT
public:
    // `name` becomes the object name, `caption` the title; the inside is `widthTwips` x `heightTwips`.
    // The window works on `returns` (the sheet of its scope, see scheduleBook).
    ScheduleDialog(OpenReturns& returns, const char* name, const char* caption, int widthTwips, int heightTwips,
                   QWidget* owner);

    // Escape does what escapePressed says; the window is rejected only once its OK has finished
    // (finishOk) or the program unloads it (unloadNow).
    void reject() override;
    // Closes the window from code whatever its state (the window host's unload, the end of the program).
    void unloadNow();

protected:
    // Builds the window's controls from its table (see controls/ControlTable.h).
    controls::ControlSet build(std::span<const controls::ControlSpec> table);
    // Moves the window to the centre of the screen (the first step of every Load).
    void centre();
    // Enter moves to the next control in each of these input controls (number boxes, check boxes,
    // option buttons), as the windows' key-press handlers do with EnterToTab.
    static void enterActsAsTab(std::initializer_list<QWidget*> controls);
    // An amount box: `decimals` places, from 0 to `max`.
    static void setUpAmountBox(QWidget* box, int decimals, double max);
    // The long notes of the windows wrap within their label.
    static void wrapLabels(std::initializer_list<QWidget*> labels);
    // Ends a successful OK: the window closes (accepted) and, in single-site mode, the main window
    // comes to the front.
    void finishOk();
    // The same without showing the main window (the windows of the whole return, which give the
    // ST-2 home window the focus themselves).
    void closeAccepted();

    void closeEvent(QCloseEvent* event) override;
    // Escape: a window with a Cancel button clicks it; one without leaves as by its close box, with
    // nothing written.
    virtual void escapePressed() { closeRequested(); }
    // The user's close from the window manager: a window without a Cancel button closes with nothing
    // written (what its Load wrote stays); a window with one clicks it.
    virtual void closeRequested() { unloadNow(); }

    OpenReturns& returns_;

private:
    bool closing_ = false;
};

// Shows the main window and brings it to the front (installed by the registration of the windows).
void showMainWindowNow();

}  // namespace vesk::schedules
