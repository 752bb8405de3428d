// The single-site road as a preparer drives it: clients set up in the client setup window (one imported
// from the DOS program's client file), returns loaded by a pick in the pick list and by File > Open, typed
// in, saved, printed to PDF, e-filed through the real transmitter and acknowledged by the gateway playing
// the state.
#include <QAbstractButton>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>

#include "book/view/BookView.h"
#include "controls/PickCombo.h"
#include "platform/Paths.h"
#include "roads/Road.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ClientHeaderCells.h"
#include "worksheet/cells/PeriodCells.h"
#include "worksheet/cells/TemplateNames.h"

namespace vesk::test {
namespace {

// The files below `folder` (at any depth) whose names match `pattern`, by name.
[[maybe_unused]] QStringList filesUnder(const QString& folder, const QString& pattern) {
    QStringList names;
    for (QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        names << QFileInfo(it.next()).fileName();
    names.sort();
    return names;
}

class SingleSiteRoad : public RoadTest {
protected:
    book::BookView* returnView() const { return child<book::BookView>(main, QStringLiteral("F1Book1")); }
    // The return the main window shows.
    const book::Workbook& shown() const { return *returnView()->workbook(); }
    QString shownClient() const { return cellText(shown(), ClientHeaderCells::ClientName); }
    bool shows(const QString& client) const { return waitFor([&] { return shownClient() == client; }); }
    QString dataFolder() const { return fixedPaths().defaultDataFolder; }

    // A monthly filer paying by check.
    const NewClient acme{.name = QStringLiteral("Acme Foods"),
                         .ibt = QStringLiteral("12345678"),
                         .phone = QStringLiteral("2175550199"),
                         .address = {QStringLiteral("ACME FOODS INC"), QStringLiteral("100 MAIN ST"),
                                     QStringLiteral("CHICAGO IL 60601")}};
    // A quarterly filer that pays by debit with the e-file; its returns carry the ST-4, ST-8 and ST-14.
    const NewClient beta{.name = QStringLiteral("Beta Hardware"),
                         .ibt = QStringLiteral("33334444"),
                         .phone = QStringLiteral("3125550123"),
                         .address = {QStringLiteral("BETA HARDWARE LLC"), QStringLiteral("9 STATE ST"),
                                     QStringLiteral("CHICAGO IL 60602")},
                         .frequency = QStringLiteral("Quarterly"),
                         .payment = QStringLiteral("Debit with eFile (Fill in Banking Info Below)"),
                         .routing = QStringLiteral("071000013"),
                         .account = QStringLiteral("123456789"),
                         .accountName = QStringLiteral("Beta Hardware LLC")};
};

TEST_F(SingleSiteRoad, AClientSetUpInTheSetupWindowLoadsByItsPick) {
    setUpClient(acme);
    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(shows(QStringLiteral("Acme Foods")));
    EXPECT_EQ(cellText(shown(), ClientHeaderCells::IBTNo), "1234-5678");
    // Today is December 15, 2021: a monthly filer's return is November's, due December 20.
    EXPECT_EQ(cellText(shown(), PeriodCells::kLabel), "NOV 2021");
    EXPECT_EQ(cellText(shown(), PeriodCells::kDueDate), "DEC 20, 2021");
    EXPECT_EQ(boxesSeen().size(), 1) << boxesSeen().join(QLatin1String(" | ")).toStdString();
}


}  // namespace
}  // namespace vesk::test
