// The saved return on a shared data folder, as a preparer meets it: another workstation saves the same
// client's return while the preparer types it, and a link planted under the saved return's name.
#include <QFile>
#include <QFileInfo>

#include "ReturnWorkstation.h"
#include "book/view/BookView.h"
#include "platform/Paths.h"
#include "roads/Road.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ClientHeaderCells.h"
#include "worksheet/cells/TemplateNames.h"

namespace vesk::test {
namespace {

class SavedReturnRoad : public RoadTest {
protected:
    book::BookView* returnView() const { return child<book::BookView>(main, QStringLiteral("F1Book1")); }
    const book::Workbook& shown() const { return *returnView()->workbook(); }
    bool shows(const QString& client) const {
        return waitFor([&] { return cellText(shown(), ClientHeaderCells::ClientName) == client; });
    }
    QString savedReturn() const { return fixedPaths().defaultDataFolder + QStringLiteral("Acme Foods.CU"); }
    double savedReceipts() const {
        book::Workbook saved;
        EXPECT_TRUE(saved.read(savedReturn()).isOk());
        return cellNumber(saved, TotReceipts);
    }
    // Clicks Save and waits for the boxes it shows (answered as queued before).
    void save(qsizetype boxes) {
        const qsizetype before = boxesSeen().size();
        click(child(main, QStringLiteral("buttSave")));
        ASSERT_TRUE(waitFor([&] { return boxesSeen().size() == before + boxes; })) << boxesSeen().join(" | ").toStdString();
    }

    const NewClient acme{.name = QStringLiteral("Acme Foods"),
                         .ibt = QStringLiteral("12345678"),
                         .phone = QStringLiteral("2175550199"),
                         .address = {QStringLiteral("ACME FOODS INC"), QStringLiteral("100 MAIN ST"),
                                     QStringLiteral("CHICAGO IL 60601")}};
};

// The preparer picks Acme Foods and types its receipts; meanwhile a second workstation (the program's own
// code in another process, with its own program folder) picks the same client on the same data folder and
// saves its return. The preparer's Save asks first: No keeps the other's file byte for byte and leaves the
// typed return on the screen; Yes replaces it; a save after that asks nothing.
TEST_F(SavedReturnRoad, AnotherWorkstationsSaveIsReplacedOnlyWhenThePreparerSaysSo) {
    setUpClient(acme);
    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(shows(QStringLiteral("Acme Foods")));
    enterInCell(returnView(), TotReceipts, QStringLiteral("5000"));
    {
        ReturnWorkstation other(QStringLiteral("B"), folder.file(QStringLiteral("other")), fixedPaths().defaultDataFolder,
                               clock.now().date());
        EXPECT_EQ(other.run(QStringLiteral("pick Acme Foods")), QStringList());
        other.run(QStringLiteral("type 7000"));
        const QStringList boxes = other.run(QStringLiteral("save no"));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("Return was sucessfully saved."))) << boxes[0].toStdString();
    }
    const QByteArray theirs = readFile(savedReturn());
    ASSERT_EQ(savedReceipts(), 7000);

    answer(QStringLiteral("Saved Return Changed"), QStringLiteral("No"));
    save(1);
    const QString question = boxesSeen().last();
    EXPECT_TRUE(question.startsWith(QStringLiteral("Saved Return Changed\nThe saved return of Acme Foods was saved again "
                                                   "on another workstation after this return was loaded here. It now "
                                                   "holds the return for ")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Click Yes to replace it with this return, No to keep the other one "
                                                 "(this return is then not saved).")))
        << question.toStdString();
    EXPECT_EQ(readFile(savedReturn()), theirs);
    EXPECT_EQ(cellNumber(shown(), TotReceipts), 5000);
    EXPECT_TRUE(shown().modified()) << "the typed return is still unsaved";

    answer(QStringLiteral("Saved Return Changed"), QStringLiteral("Yes"));
    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    save(2);
    EXPECT_EQ(savedReceipts(), 5000);
    EXPECT_EQ(cellText(shown(), ClientHeaderCells::ClientName), "Acme Foods");

    // This workstation saved last: the next save replaces its own file without a question.
    enterInCell(returnView(), TotReceipts, QStringLiteral("5100"));
    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    save(1);
    EXPECT_EQ(savedReceipts(), 5100);
}

// Another user of the shared data folder planted a link to a file of theirs under the client's saved return
// name. The save refuses and says so; the file the link points to and the link stay as they were.
TEST_F(SavedReturnRoad, ASavedReturnNamedByALinkIsNeverWrittenThroughIt) {
    setUpClient(acme);
    folder.write(QStringLiteral("elsewhere/theirs.txt"), "another user's file");
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("elsewhere/theirs.txt")), savedReturn()));
    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(shows(QStringLiteral("Acme Foods")));
    enterInCell(returnView(), TotReceipts, QStringLiteral("5000"));
    answer(QStringLiteral("File Not Saved"), QStringLiteral("OK"));
    save(1);
    const QString box = boxesSeen().last();
    EXPECT_TRUE(box.startsWith(QStringLiteral("File Not Saved\nReturn was NOT Saved."))) << box.toStdString();
    EXPECT_TRUE(box.contains(savedReturn() + QStringLiteral(" is a symbolic link, not a file of this program: it was left "
                                                            "as it is (the program never writes through a link).")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("Remove it from the data folder (or have whoever put it there remove it), then "
                                            "save again.")))
        << box.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("elsewhere/theirs.txt")), "another user's file");
    EXPECT_TRUE(QFileInfo(savedReturn()).isSymLink());
    EXPECT_TRUE(shown().modified()) << "the typed return is still unsaved";
}

// Acme computes by the tax collected: its pick shows the tax-collected window before the return. While that
// window is open, a second workstation picks Acme and saves its return. The preparer's save afterwards asks
// first ("Saved Return Changed"): No keeps the other's file byte for byte.
TEST_F(SavedReturnRoad, ASaveByAnotherWorkstationWhileThePicksWindowIsOpenIsAskedAbout) {
    NewClient collected = acme;
    collected.method = QStringLiteral("Receipts and force deductions per Tax Collected ");
    setUpClient(collected);
    QByteArray theirs;
    onWindow(QStringLiteral("frmTaxCollected"), [&](QWidget* w) {
        {
            ReturnWorkstation other(QStringLiteral("B"), folder.file(QStringLiteral("other")), fixedPaths().defaultDataFolder,
                                    clock.now().date());
            other.run(QStringLiteral("pick Acme Foods"));
            other.run(QStringLiteral("type 7000"));
            other.run(QStringLiteral("save no"));
        }
        theirs = readFile(savedReturn());
        click(button(w, QStringLiteral("OK")));
    });
    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(shows(QStringLiteral("Acme Foods")));
    ASSERT_FALSE(theirs.isEmpty()) << "the other workstation saved nothing";
    ASSERT_EQ(savedReceipts(), 7000);

    enterInCell(returnView(), TotReceipts, QStringLiteral("5000"));
    answer(QStringLiteral("Saved Return Changed"), QStringLiteral("No"));
    save(1);
    EXPECT_EQ(readFile(savedReturn()), theirs);
    EXPECT_EQ(cellNumber(shown(), TotReceipts), 5000);
}

}  // namespace
}  // namespace vesk::test
