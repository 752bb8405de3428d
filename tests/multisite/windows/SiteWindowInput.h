// A user's clicks and keys on the site window: a site picked in its list, a figure typed into its sheet.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/PickCombo.h"
#include "multisite/windows/frmST2_Calc_Site.h"

namespace vesk::test {

// The window in front, with the input focus in it, as a user's click on it brings it.
inline void bringToFront(QWidget* window) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

// A click into the text of the site list (its save offer comes first when the sheet holds changes).
inline void clickIntoSiteList(frmST2_Calc_Site* site) {
    QTest::mouseClick(site->fpCombo1->lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
}

// Escape on a dropped-down site list (the site check drops it down); the window is in front again, as
// a window manager brings it back once the list is gone.
inline void closeSiteList(frmST2_Calc_Site* site) {
    if (!site->fpCombo1->isDroppedDown()) return;
    QTest::keyClick(site->fpCombo1->listView(), Qt::Key_Escape);
    QApplication::processEvents();
    bringToFront(site);
}

// A click into the site list, the site's name typed (the list fills in the rest as it searches) and
// Tab: the site loads as the focus moves on. (Picking with the mouse in the dropped-down list is the
// roads' part: it needs a real display's window activation.)
inline void pickSite(frmST2_Calc_Site* site, const QString& name) {
    closeSiteList(site);
    QLineEdit* text = site->fpCombo1->lineEdit();
    QTest::mouseClick(text, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(text->hasFocus()) << "the list did not take the focus";
    text->selectAll();
    QTest::keyClicks(text, name);
    ASSERT_EQ(site->fpCombo1->text(), name);
    QTest::keyClick(text, Qt::Key_Tab);
    QApplication::processEvents();
}

// A click on cell (row, col) of the sheet, `text` typed and Enter.
inline void typeIntoSheet(book::BookView* sheet, int row, int col, const QString& text) {
    QTest::mouseClick(sheet, Qt::LeftButton, {}, sheet->cellRect(row, col).center());
    QTest::keyClick(sheet, text.at(0).toLatin1());
    auto* editor = sheet->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
    ASSERT_NE(editor, nullptr) << "the cell takes no entry";
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

}  // namespace vesk::test
