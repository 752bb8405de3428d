// The frame of the ST-2 windows.
#include "multisite/windows/ST2WindowFrame.h"

#include <QVBoxLayout>

#include "book/view/BookView.h"
#include "core/Links.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "worksheet/AmountEntry.h"
#include "worksheet/ReturnCells.h"

namespace vesk {

// Gives a dialog its menu bar, worksheet view and status bar around controls placed by fixed
// coordinates. The constructor puts the menu bar into a margin-free layout; menus, controls and
// the sheet are then added in coordinates that ignore the bar. `finish` comes last: it shifts what
// exists by the bar's height and fixes the size. Menu items can forward to buttons, so both ways
// run the same handler.
ST2WindowFrame::ST2WindowFrame(QDialog* window) : window_(window) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new QMenuBar(window);
    layout->setMenuBar(bar_);
}

QMenu* ST2WindowFrame::menu(const char* name, const char* caption) {
    QMenu* m = bar_->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// The action is also kept under its object name for `itemNamed`, so names must be unique: a second
// item with the same name would replace the first there. Null `keys` leaves the item without a
// shortcut.
QAction* ST2WindowFrame::item(QMenu* menu, const char* name, const char* caption, const char* keys) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    if (keys) a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    items_.insert(a->objectName(), a);
    return a;
}

// Goes through the button's own click, so a disabled button makes the item do nothing.
void ST2WindowFrame::press(QMenu* menu, const char* name, const char* caption, QPushButton* button, const char* keys) {
    QObject::connect(item(menu, name, caption, keys), &QAction::triggered, button, &QPushButton::click);
}

// The handlers run long after this call returns, so they hold a copy of `afterHelp` and the window
// pointer, not the frame.
void ST2WindowFrame::helpMenu(const std::function<void()>& afterHelp) {
    QMenu* help = menu("mnuHelp", "&Help");
    QDialog* window = window_;
    QObject::connect(item(help, "mnuHelpGetHelp", "&Help..."), &QAction::triggered, window, [afterHelp] {
        // Lines joined by a bare CR, as the program's other messages are.
        MsgBox(QStringLiteral("Check our website for FAQ's, tips, at\r\r") + QLatin1String(kMakerWebAddress) +
               QStringLiteral("\r\rOr Call us at ") + QLatin1String(kSupportPhone));
        if (afterHelp) afterHelp();
    });
    QObject::connect(item(help, "mnuHelpAbout", "&About Vesk Tax..."), &QAction::triggered, window,
                     [window] { windowHost().showModal(QStringLiteral("frmAbout"), window); });
}

book::BookView* ST2WindowFrame::sheet(book::Workbook& book, int topTwips) {
    auto* view = new book::BookView(window_);
    view->setObjectName(QStringLiteral("F1Book1"));
    view->setGeometry(twipsToPixels(120), twipsToPixels(topTwips), twipsToPixels(11760), twipsToPixels(5895));
    view->attach(&book, false);
    // The cells the user types into are the return's amounts.
    view->setEntryTaker([view](int row, int col, const QString& entry) {
        return takeAmountEntry(*view->workbook(), row, col, entry, true);
    });
    return view;
}

QStatusBar* ST2WindowFrame::finish(int widthTwips, int heightTwips) {
    const int menuHeight = bar_->sizeHint().height();
    // Runs before the status bar exists, so that is not shifted. A control added to the window
    // after this stays too high by the menu's height.
    for (QWidget* w : window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != bar_) w->move(w->x(), w->y() + menuHeight);
    auto* layout = static_cast<QVBoxLayout*>(window_->layout());
    layout->addStretch(1);
    auto* status = new QStatusBar(window_);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    layout->addWidget(status);
    // The site window passes 7035 twips: its sheet starts at 1020 and is 5895 high, ending at
    // 6915, inside that area.
    window_->setFixedSize(twipsToPixels(widthTwips), menuHeight + twipsToPixels(heightTwips) + status->sizeHint().height());
    return status;
}

void showWorksheetArea(book::BookView* sheet) {
    sheet->setShownArea(kShownArea.top, kShownArea.left, kShownArea.bottom, kShownArea.right);
    // The scale comes from the same columns as the shown area; its rows play no part.
    sheet->setViewScale(sheet->scaleToFitColumns(kShownArea.left, kShownArea.right));
}

void focusSheetAtD9(book::BookView* sheet) {
    // Set now: the focus may come only with the window's activation, which the sheet takes for no focus
    // of its own (book::BookView::focusReceived).
    sheet->workbook()->setActiveCell(TotReceipts.row, TotReceipts.col);
    // A sheet that already has the focus gets no new focus event, so the cell set above has to do.
    if (!sheet->hasFocus()) sheet->setFocus(Qt::OtherFocusReason);
}

}  // namespace vesk
