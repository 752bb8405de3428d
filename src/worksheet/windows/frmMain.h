// The main window: the client pick list, the return workbook F1Book1, two rows of task buttons,
// the menus and the status bar. Its event procedures call the worksheet procedures.
#pragma once

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <memory>

#include "book/view/BookView.h"
#include "controls/PickCombo.h"
#include "platform/widgets/HeldControls.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/windows/PickListAdapter.h"

namespace vesk {

class frmMain : public QMainWindow, public MainView {
    Q_OBJECT
public:
    // F1Book1 shows returns.main(); the commands act on `returns`.
    explicit frmMain(OpenReturns& returns, QWidget* owner = nullptr);
    ~frmMain() override;

    // Controls, under their names.
    controls::PickCombo* fpCombo1;
    book::BookView* F1Book1;
    QLabel *Label2, *Label3, *Label23;
    QStatusBar* StatusBar1;
    QPushButton *buttNew, *buttOpen, *buttSave, *buttPrintPreview, *buttPrint, *buttTransmittal, *buttOnTimeOrLate,
        *buttDates, *buttFood, *buttGas, *buttScripts, *buttServicePerson, *buttHR, *ButtBusDist, *buttPrepaid,
        *buttST14, *buttST4, *buttST8, *buttE911, *buttClientSetup, *buttSettings, *buttYTD, *buttPrintArchivedRet;
    QPushButton *butt_eFileThisNow, *buttGetAcks, *buttVoucherPrint, *buttViewPending, *buttReprintCFM, *buttST1X;
    // Menu items by name (mnuFileNew, ...).
    QAction* menuItem(const QString& name) const { return menuItems_.value(name); }

    // MainView
    ClientPickList& pickList() override { return pickList_; }
    QObject* window() override { return this; }
    void focusWorkbook() override;
    void focusPickList() override;
    void fitToScreen() override { FitMainWindowToScreen(); }
    void setShownArea(const book::RangeRef& area) override;
    void closeWindow() override { close(); }
    void dropDownPickList() override;
    void holdCommands(bool held) override;

    void Form_Load();
    void FitMainWindowToScreen();
    void F1Book1_GotFocus();
    void F1Book1_LostFocus();
    // The pick of the name in the list (ClientPicked); false when it did not end with that client's return.
    bool fpCombo1_LostFocus();
    // A name typed (or picked) in the pick list and not yet loaded is loaded now, as when the list
    // loses the focus. False when that pick failed or was cancelled: the command that asked ends.
    bool finishTypedPick();
    void mnuFileExit_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(const char* name, const char* caption, const char* tip, int left, int top, int width);
    QAction* addItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys = {});
    void buildMenus();
    void connectCommands();
    void updateStatusBar();

    OpenReturns& returns_;
    PickComboClients pickList_;
    QHash<QString, QAction*> menuItems_;
    QLabel *dateLabel_, *timeLabel_;
    bool picking_ = false;
    bool closing_ = false;
    bool dropDownOnActivation_ = false;  // the client check's drop-down waits for the window's activation
    HeldControls held_;
    QPointer<QWidget> focusBeforeHold_;  // given the focus back when the commands are released
};

}  // namespace vesk
