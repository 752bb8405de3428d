// What a preparer types into a return and a client, as a preparer types it: amounts the forms cannot
// carry refused with the reason and the cell left as it was, a negative amount taken with a word and no
// negative discount, and a client whose location was never picked not saved.
#include <QDir>
#include <QLineEdit>

#include "book/view/BookView.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/Paths.h"
#include "roads/Road.h"
#include "worksheet/ReturnCells.h"

namespace vesk::test {
namespace {

constexpr Cell kLine9Tax = a1("H27"), kLine10Discount = a1("H28");

class EntryRoad : public RoadTest {
protected:
    book::BookView* returnView() const { return child<book::BookView>(main, QStringLiteral("F1Book1")); }
    const book::Workbook& shown() const { return *returnView()->workbook(); }
    QString shownIn(Cell c) const { return returnView()->shownText(c.row, c.col); }
    // The cell's editor is still open (a refused entry stays there to be corrected or abandoned).
    bool editing() const {
        const auto* editor = returnView()->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
        return editor && editor->isVisible();
    }
    QString lastBox() const { return boxesSeen().value(boxesSeen().size() - 1); }
};

TEST_F(EntryRoad, AmountsTheFormsCannotCarryAreRefusedAndAClientWithoutALocationIsNotSaved) {
    setUpClient({.name = QStringLiteral("Acme Foods"),
                 .ibt = QStringLiteral("12345678"),
                 .address = {QStringLiteral("ACME FOODS INC"), QStringLiteral("100 MAIN ST"), QStringLiteral("CHICAGO IL 60601")}});
    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(waitFor([this] { return cellText(shown(), ClientHeaderCells::ClientName) == "Acme Foods"; }));
    enterInCell(returnView(), TotReceipts, QStringLiteral("10650"));
    ASSERT_EQ(shownIn(TotReceipts), "10,650.00");

    // Refused, with the reason; the entry stays in the editor until Escape abandons it, and the cell
    // keeps its figure.
    const struct {
        const char* typed;
        const char* title;
        const char* says;
    } refused[] = {
        {"12abc", "Not an Amount", "\"12abc\" is not an amount."},
        {"12345678901234567890", "Amount Too Large", "\"12345678901234567890\" is more than the forms can carry."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        answer(QLatin1String(r.title), QStringLiteral("OK"));
        enterInCell(returnView(), TotReceipts, QLatin1String(r.typed));
        EXPECT_TRUE(lastBox().startsWith(QLatin1String(r.title) + QLatin1Char('\n') + QLatin1String(r.says)))
            << lastBox().toStdString();
        EXPECT_TRUE(editing());
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitFor([this] { return !editing(); }));
        EXPECT_EQ(cellNumber(shown(), TotReceipts), 10650);
        EXPECT_EQ(shownIn(TotReceipts), "10,650.00");
    }

    // Taken, with a word: such a return is filed on paper, and a negative tax takes no discount.
    answer(QStringLiteral("Negative Amount"), QStringLiteral("OK"));
    enterInCell(returnView(), TotReceipts, QStringLiteral("-5000"));
    EXPECT_TRUE(lastBox().contains(QStringLiteral("cannot be eFiled"))) << lastBox().toStdString();
    EXPECT_FALSE(editing());
    EXPECT_EQ(shownIn(TotReceipts), "-5,000.00");
    // Chicago's 10.25 %: -5,000 / 1.1025 = -4,535.15 -> -4,535 taxable, tax -464.84 -> -465; 1.75 % of it
    // would be a discount of -8.
    EXPECT_EQ(shownIn(kLine9Tax), "-465.00");
    EXPECT_EQ(shownIn(kLine10Discount), "0.00");
    EXPECT_EQ(shownIn(WorksheetLines::kLine25PaymentDue), "-465.00");

    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    const QString data = fixedPaths().defaultDataFolder;
    EXPECT_EQ(QDir(data).entryList({QStringLiteral("*.CU")}, QDir::Files), QStringList{"Acme Foods.CU"});

    // A figure changed and not saved: client setup asks once whether to keep it; No loses it.
    enterInCell(returnView(), TotReceipts, QStringLiteral("7000"));
    answer(QStringLiteral("Save or Lose Changes"), QStringLiteral("No"));
    const qsizetype boxesBefore = boxesSeen().size();
    // OK in the rate chooser without a pick: the save is refused and the client is nowhere.
    setUpClient({.name = QStringLiteral("Nowhere Cafe"),
                 .ibt = QStringLiteral("87654321"),
                 .address = {QStringLiteral("NOWHERE CAFE"), QStringLiteral("1 ELM ST"), QStringLiteral("PEORIA IL 61602")},
                 .location = {},
                 .refusedWith = QStringLiteral("Need Location Code to Save")});
    EXPECT_TRUE(lastBox().startsWith(QStringLiteral("Need Location Code to Save\nYou must pick this client's location")))
        << lastBox().toStdString();
    EXPECT_EQ(boxesSeen().mid(boxesBefore).filter(QStringLiteral("Save or Lose Changes")).size(), 1)
        << boxesSeen().mid(boxesBefore).join(QStringLiteral(" | ")).toStdString();
    auto db = dao::Database::open(data + QStringLiteral("vesk_il.cdb"));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->openDynaset(QStringLiteral("SELECT * FROM Client WHERE ClientName = ?"), {QStringLiteral("Nowhere Cafe")})->eof());
    EXPECT_FALSE(db->openDynaset(QStringLiteral("SELECT * FROM Client WHERE ClientName = ?"), {QStringLiteral("Acme Foods")})->eof());
    EXPECT_EQ(QDir(data).entryList({QStringLiteral("*.CU")}, QDir::Files), QStringList{"Acme Foods.CU"});
}

}  // namespace
}  // namespace vesk::test
