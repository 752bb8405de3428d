// What the two ST-2 windows share: a fixed-size dialog with a menu bar, the controls of a control table
// below it (F1Book1 among the window's own children, where the preview and the period window look for
// it) and a status bar at the bottom; menu items that press buttons; the sheet's focus on D9.
#pragma once

#include <QAction>
#include <QDialog>
#include <QHash>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <functional>

namespace vesk {

namespace book {
class BookView;
class Workbook;
}

class ST2WindowFrame {
public:
    // Lays out `window` with its menu bar; the controls are built on `window` itself afterwards.
    explicit ST2WindowFrame(QDialog* window);

    QMenu* menu(const char* name, const char* caption);
    QAction* item(QMenu* menu, const char* name, const char* caption, const char* keys = nullptr);
    // An item that presses `button`, running its Click with all its checks.
    void press(QMenu* menu, const char* name, const char* caption, QPushButton* button, const char* keys = nullptr);
    QAction* itemNamed(const QString& name) const { return items_.value(name); }
    // The Help menu: Help, the maker's web site and telephone (then `afterHelp`), and About.
    void helpMenu(const std::function<void()>& afterHelp);

    // The sheet F1Book1, the full width of the window from `topTwips`, showing `book`.
    book::BookView* sheet(book::Workbook& book, int topTwips);

    // Moves the controls below the menu bar, adds the status bar and fixes the window's size to the
    // controls' area of `widthTwips` by `heightTwips`. Returns the status bar.
    QStatusBar* finish(int widthTwips, int heightTwips);

private:
    QDialog* window_;
    QMenuBar* bar_;
    QHash<QString, QAction*> items_;
};

// Shows the worksheet area of the return (columns A to H) in `sheet`, scaled to its width.
void showWorksheetArea(book::BookView* sheet);

// Gives the sheet the focus; its focus-in step makes D9 (TotReceipts) the active cell, also when the
// sheet has the focus already.
void focusSheetAtD9(book::BookView* sheet);

}  // namespace vesk
