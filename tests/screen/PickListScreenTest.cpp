// The main window's client pick list on a real X display: every drop-down after a start, the first
// one included, shows all the clients (up to twelve rows) without scroll bars when they fit.
#include <QAbstractButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>

#include "controls/PickCombo.h"
#include "dao/Database.h"
#include "platform/Paths.h"
#include "screen/ProgramScreenTest.h"
#include "support/ClientDatabase.h"

namespace vesk::test {
namespace {

class PickListScreenTest : public ProgramScreenTest, public ::testing::WithParamInterface<int> {
protected:
    void beforeStart() override {
        auto db = dao::Database::open(fixedPaths().defaultDataFolder + QStringLiteral("vesk_il.cdb"));
        ASSERT_TRUE(db);
        for (int i = 0; i < GetParam(); ++i) addClient(*db, sampleClient(QStringLiteral("Client %1").arg(i + 1, 2, 10, QLatin1Char('0'))));
    }
};

// What a drop-down shows: the rows wholly in sight and the scroll bars, read once it is on the screen.
struct DropDown {
    int rowsInSight = 0;
    bool verticalBar = false, horizontalBar = false;
    double black = 1.0;
};

DropDown dropDown(controls::PickCombo* combo) {
    QToolButton* arrow = combo->findChild<QToolButton*>();
    EXPECT_NE(arrow, nullptr);
    DropDown seen;
    if (!arrow) return seen;
    arrow->click();
    QTreeView* list = combo->listView();
    QWidget* popup = list->window();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
    QTest::qWait(100);
    const int row = list->sizeHintForRow(0);
    seen.rowsInSight = row > 0 ? list->viewport()->height() / row : 0;
    seen.verticalBar = list->verticalScrollBar()->isVisible();
    seen.horizontalBar = list->horizontalScrollBar()->isVisible();
    const QImage shot = XScreen::instance().grab(popup);
    keepScreenshot(shot, QStringLiteral("pick-list-%1-%2dpi").arg(combo->ListCount()).arg(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")));
    seen.black = blackShare(shot);
    combo->setDroppedDown(false);
    return seen;
}

TEST_P(PickListScreenTest, EveryDropDownShowsTheClientsThatFit) {
    auto* combo = main->findChild<controls::PickCombo*>(QStringLiteral("fpCombo1"));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->ListCount(), GetParam());
    const int clients = GetParam();
    for (int time = 1; time <= 2; ++time) {
        const DropDown seen = dropDown(combo);
        SCOPED_TRACE(testing::Message() << "drop-down " << time);
        EXPECT_GE(seen.rowsInSight, std::min(clients, 12));
        EXPECT_EQ(seen.verticalBar, clients > 12);
        EXPECT_FALSE(seen.horizontalBar);
        EXPECT_LT(seen.black, 0.25);
    }
}

INSTANTIATE_TEST_SUITE_P(Clients, PickListScreenTest, ::testing::Values(1, 3, 12, 13, 40));

}  // namespace
}  // namespace vesk::test
