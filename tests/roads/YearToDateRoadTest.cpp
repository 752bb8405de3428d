// The year-to-date window as a preparer meets it: a client with more periods than the grid's twelve rows
// (another data folder's rows merged into this one), corrected and saved; a name typed that is no client's.
#include <QAbstractButton>
#include <QApplication>

#include "book/view/BookView.h"
#include "controls/PickCombo.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/Paths.h"
#include "roads/Road.h"

namespace vesk::test {
namespace {

class YearToDateRoad : public RoadTest {
protected:
    std::unique_ptr<dao::Database> database() const {
        return dao::Database::open(fixedPaths().defaultDataFolder + QStringLiteral("vesk_il.cdb"));
    }
    // Every YTDSum row: "client|period|receipts", each client's oldest first.
    QStringList ytdRows() const {
        QStringList rows;
        auto db = database();
        if (!db) return rows;
        auto rs = db->openDynaset(
            QStringLiteral("SELECT ClientName, LiabilityPeriod, TotReceipts FROM YTDSum ORDER BY ClientName, RecordNum"));
        for (; !rs->eof(); rs->moveNext())
            rows << rs->value(0).toString() + '|' + rs->value(1).toString() + '|' + QString::number(rs->value(2).toDouble());
        return rows;
    }
    // The year-to-date window opened from the main window; `act` done in it, then Close.
    void inYearToDate(std::function<void(QWidget*)> act) {
        bool done = false;
        onWindow(QStringLiteral("frmYTDSum"), [&](QWidget* w) {
            act(w);
            click(button(w, QStringLiteral("Close")));
            done = true;
        });
        click(child(main, QStringLiteral("buttYTD")));
        ASSERT_TRUE(waitFor([&] { return done && !QApplication::activeModalWidget(); }));
    }
    static book::BookView* grid(QWidget* w) { return child<book::BookView>(w, QStringLiteral("F1Book1")); }
    // A name typed into the window's client list, then Tab.
    static void showClient(QWidget* w, const QString& typed) {
        typeInList(w, typed);
        key(Qt::Key_Tab);
    }
};

// Acme's fourteen periods, JAN 2020 to FEB 2021 (receipts 100 to 1,400): the grid shows the first twelve.
// The first is corrected and saved: the two periods the grid could not show are kept, in their places.
// Then "Zz", no client: told, nothing shown, and Save Changes stores nothing under that name.
TEST_F(YearToDateRoad, RowsNotShownAreKeptAndANameThatIsNoClientsIsRefused) {
    setUpClient(acme);
    const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    QStringList expected;
    {
        auto db = database();
        ASSERT_TRUE(db);
        for (int i = 0; i < 14; ++i) {
            const QString period = QStringLiteral("%1 %2").arg(QLatin1String(months[i % 12])).arg(2020 + i / 12);
            db->execute(QStringLiteral("INSERT INTO YTDSum (ClientName, LiabilityPeriod, TotReceipts, UseTax, ST4_14_8Tax, "
                                       "ST1Tax) VALUES ('Acme Foods', ?, ?, 0, 0, 0)"),
                        {period, (i + 1) * 100});
            expected << QStringLiteral("Acme Foods|%1|%2").arg(period).arg(i == 0 ? 150 : (i + 1) * 100);
        }
    }
    QString firstShown, lastShown, thirteenth;
    inYearToDate([&](QWidget* w) {
        showClient(w, QStringLiteral("Acm"));
        ASSERT_TRUE(waitFor([&] { return grid(w)->workbook()->text(1, 1) == "Acme Foods"; }));
        firstShown = grid(w)->workbook()->text(4, 1);
        lastShown = grid(w)->workbook()->text(15, 1);
        enterInCell(grid(w), a1("B4"), QStringLiteral("150"));
        click(button(w, QStringLiteral("Save Changes")));
    });
    EXPECT_EQ(firstShown, "JAN 2020");
    EXPECT_EQ(lastShown, "DEC 2020");
    EXPECT_EQ(ytdRows(), expected);

    inYearToDate([&](QWidget* w) {
        answer(QStringLiteral("Client not found!"), QStringLiteral("OK"));
        showClient(w, QStringLiteral("Zz"));
        ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
        EXPECT_EQ(grid(w)->workbook()->text(1, 1), "");
        enterInCell(grid(w), a1("A4"), QStringLiteral("MAR 2021"));
        enterInCell(grid(w), a1("B4"), QStringLiteral("300"));
        click(button(w, QStringLiteral("Save Changes")));
    });
    EXPECT_EQ(ytdRows(), expected);
}

}  // namespace
}  // namespace vesk::test
