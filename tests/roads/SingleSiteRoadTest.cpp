// The single-site road as a preparer drives it: clients set up in the client setup window (one imported
// from the DOS program's client file), returns loaded by a pick in the pick list and by File > Open, typed
// in, saved, printed to PDF, e-filed through the real transmitter and acknowledged by the gateway playing
// the state.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include "book/view/BookView.h"
#include "controls/PickCombo.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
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

    // The e-file settings entered, Beta Hardware set up and picked, its total receipts typed in.
    void typeBetasReturn(const QString& receipts) {
        enterEFileSettings();
        setUpClient(beta);
        pickClient(QStringLiteral("Bet"));
        ASSERT_TRUE(shows(QStringLiteral("Beta Hardware")));
        enterInCell(returnView(), TotReceipts, receipts);
    }
    // "eFile Now" of the shown return with its ST-4, ST-8 and ST-14, paid by debit: the four e-files received.
    void eFileEveryForm() {
        answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
        onWindow(QStringLiteral("frmDebitWithReturn"), [](QWidget* w) { click(button(w, QStringLiteral("OK, eFile Now"))); });
        for (int form = 0; form < 4; ++form)
            onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
        click(child(main, QStringLiteral("butt_eFileThisNow")));
        ASSERT_EQ(gateway.receivedEFiles("T1234").size(), 4u) << boxesSeen().join(" | ").toStdString();
    }
    // Get Ack's with one form rejected among the acknowledgements scripted: the road's computer has no
    // printer, so the preparer is told which status pages did not print.
    void getAcksWithOneRejection() {
        answer(QStringLiteral("was not printed"), QStringLiteral("OK"));
        onWindow(QStringLiteral("frm_eFileGetAcksFailed"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
        click(child(main, QStringLiteral("buttGetAcks")));
        ASSERT_TRUE(waitFor([this] { return filesUnder(dataFolder(), QStringLiteral("*REJECTED")).size() == 1; }))
            << boxesSeen().join(" | ").toStdString();
        ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
    }
};

// Another workstation (or a backup tool) holds the client database past the busy timeout: a pick says so
// in plain words, not that the client is missing nor that the file needs restoring; once the lock is gone
// the same pick loads the client, with no restart.
TEST_F(SingleSiteRoad, AClientDatabaseHeldByAnotherWorkstationIsToldAsSuchAndPassesWithoutARestart) {
    setUpClient(acme);
    auto other = dao::Database::open(dataFolder() + QStringLiteral("vesk_il.cdb"));
    other->executeScript(QStringLiteral("BEGIN EXCLUSIVE; UPDATE Client SET Addr5 = Addr5;"));
    answer(QStringLiteral("The database is in use by another workstation, try again in a moment."), QStringLiteral("OK"));
    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }, 60000)) << boxesSeen().join(" | ").toStdString();
    EXPECT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    for (const QString& box : boxesSeen()) {
        EXPECT_FALSE(box.contains(QStringLiteral("Client not found!"))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("restore"))) << box.toStdString();
    }
    EXPECT_NE(shownClient(), QStringLiteral("Acme Foods"));

    other->executeScript(QStringLiteral("ROLLBACK"));
    other->close();
    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(shows(QStringLiteral("Acme Foods")));
}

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


// Road (a): a new client's return typed in, saved, reopened, printed to PDF, e-filed with its ST-4, ST-8 and
// ST-14 and a debit, and acknowledged: the ST-1, ST-4 and ST-14 accepted, the ST-8 rejected.
TEST_F(SingleSiteRoad, ANewClientsReturnFromTheFirstEntryToItsAcknowledgements) {
    enterEFileSettings();
    setUpClient(beta);
    pickClient(QStringLiteral("Bet"));
    ASSERT_TRUE(shows(QStringLiteral("Beta Hardware")));
    // A quarterly filer on December 15, 2021: the third quarter, due October 20.
    EXPECT_EQ(cellText(shown(), PeriodCells::kLabel), "JUL 1 - SEP 30, 2021");
    EXPECT_EQ(cellText(shown(), PeriodCells::kDueDate), "OCT 20, 2021");

    enterInCell(returnView(), TotReceipts, QStringLiteral("20000"));
    enterCompanionReturns();

    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    const QStringList saved = filesUnder(dataFolder(), QStringLiteral("*.CU"));
    ASSERT_EQ(saved.size(), 1) << saved.join(' ').toStdString();

    // A change not saved is lost when the saved return is opened again.
    enterInCell(returnView(), TotReceipts, QStringLiteral("1"));
    answer(QStringLiteral("Save or Lose Changes"), QStringLiteral("No"));
    chooseFileWhenAsked(dataFolder() + saved.first());
    chooseMenu(QStringLiteral("File"), QStringLiteral("Open..."));
    ASSERT_TRUE(waitFor([this] { return cellNumber(shown(), TotReceipts) == 20000; }))
        << cellText(shown(), TotReceipts).toStdString();
    EXPECT_EQ(shownClient(), "Beta Hardware");

    click(child(main, QStringLiteral("buttPrint")));
    ASSERT_TRUE(waitFor([this] { return !documentsShown().isEmpty(); }));
    EXPECT_EQ(filesUnder(dataFolder(), QStringLiteral("*.PDF")), QStringList{"Beta Hardware JUL 2021.PDF"});

    eFileEveryForm();
    if (HasFatalFailure()) return;
    EXPECT_EQ(documentsShown().size(), 2) << "the return is printed again as filed";
    EXPECT_EQ(filesUnder(dataFolder(), QStringLiteral("*.efr")),
              (QStringList{"Beta Hardware 33334444 20210930 ST-1.efr", "Beta Hardware 33334444 20210930 ST-14.efr",
                           "Beta Hardware 33334444 20210930 ST-4.efr", "Beta Hardware 33334444 20210930 ST-8.efr"}));
    // The ST-1's debit is settled on the due date the debit window suggested.
    const QString sentST1 = QString::fromStdString(gateway.receivedEFiles("T1234")[0]);
    const QString debit = sentST1.split(QStringLiteral("\r\n")).filter(QStringLiteral("FRMDBT")).value(0);
    EXPECT_EQ(debit.mid(251, 8), "20211020") << debit.toStdString();

    ScriptedAck st1("ST-1", 'A', "IL210000000001");
    st1.debitConfirmation = "DB0000000001";
    gateway.scriptAcks("T1234", {st1, ScriptedAck("ST-4", 'A', "IL210000000002"),
                                 ScriptedAck("ST-8", 'R', {}, "ST8001"), ScriptedAck("ST-14", 'A', "IL210000000003")});
    // The road's computer has no printer: the preparer is told which status pages did not print, at once.
    getAcksWithOneRejection();
    if (HasFatalFailure()) return;
    const QString told = boxesSeen().filter(QStringLiteral("was not printed")).value(0);
    for (const char* form : {"ST-1", "ST-4", "ST-8", "ST-14"})
        EXPECT_TRUE(told.contains(
            QStringLiteral("The status page of Beta Hardware 33334444 20210930 %1 was not printed: ").arg(QLatin1String(form))))
            << form << ": " << told.toStdString();
    EXPECT_EQ(told.count(QStringLiteral("Reprint Confirm prints a status page")), 1) << told.toStdString();
    EXPECT_EQ(filesUnder(dataFolder() + QStringLiteral("Archived Returns"), QStringLiteral("*.efr")),
              (QStringList{"Beta Hardware 33334444 20210930 ST-1.efr", "Beta Hardware 33334444 20210930 ST-14.efr",
                           "Beta Hardware 33334444 20210930 ST-4.efr"}));
    EXPECT_EQ(filesUnder(dataFolder(), QStringLiteral("*REJECTED")),
              QStringList{"Beta Hardware 33334444 20210930 ST-8.efrREJECTED"});
}

// An emoji pasted into a client's address and bank account name in client setup: the e-file read back
// column by column has every field where the record puts it, the emoji written as "??" in two columns,
// and the amounts, the telephones and the debit's bank data and settlement date after it in place.
TEST_F(SingleSiteRoad, AnEmojiPastedIntoAnAddressKeepsEveryEFileFieldInItsColumns) {
    enterEFileSettings();
    const QString emoji = QString::fromUtf8("\U0001F600");
    NewClient client = beta;
    client.address = {QStringLiteral("BETA HARDWARE LLC"), QStringLiteral("9 STATE ST ") + emoji,
                      QStringLiteral("CHICAGO IL 60602")};
    client.accountName = QStringLiteral("Beta Hardware ") + emoji + QStringLiteral(" LLC");
    setUpClient(client);
    pickClient(QStringLiteral("Bet"));
    ASSERT_TRUE(shows(QStringLiteral("Beta Hardware")));
    ASSERT_EQ(cellText(shown(), ClientHeaderCells::Addr2), QStringLiteral("9 STATE ST ") + emoji);
    enterInCell(returnView(), TotReceipts, QStringLiteral("20000"));

    answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
    onWindow(QStringLiteral("frmDebitWithReturn"), [](QWidget* w) { click(button(w, QStringLiteral("OK, eFile Now"))); });
    onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    ASSERT_EQ(gateway.receivedEFiles("T1234").size(), 1u) << boxesSeen().join(" | ").toStdString();
    const QStringList lines = QString::fromLatin1(gateway.receivedEFiles("T1234")[0]).split(QStringLiteral("\r\n"));
    const auto record = [&lines](const char* classAndName) {
        for (const QString& line : lines)
            if (line.mid(13, 11) == QLatin1String(classAndName)) return line;
        return QString();
    };
    // The ST-1 return record, columns counted from 1 as the record's table gives them.
    const QString rtn = record("RTNST1     ");
    const auto cols = [](const QString& line, int first, int last) { return line.mid(first - 1, last - first + 1); };
    EXPECT_EQ(rtn.size(), 1238) << rtn.toStdString();
    EXPECT_EQ(cols(rtn, 122, 151), QStringLiteral("BETA HARDWARE LLC").leftJustified(30));
    EXPECT_EQ(cols(rtn, 152, 181), QStringLiteral("9 STATE ST ??").leftJustified(30));
    EXPECT_EQ(cols(rtn, 182, 216), QStringLiteral("CHICAGO IL 60602").leftJustified(35));
    EXPECT_EQ(cols(rtn, 284, 292), "000000000");
    EXPECT_EQ(cols(rtn, 306, 318), "0000002000000");  // line 1, total receipts
    EXPECT_EQ(cols(rtn, 848, 853), "246810");         // signature code
    EXPECT_EQ(cols(rtn, 857, 866), "3125550123");     // taxpayer telephone
    EXPECT_EQ(cols(rtn, 875, 904), QStringLiteral("Able Tax Service").leftJustified(30));
    EXPECT_EQ(cols(rtn, 905, 914), "2175550100");     // preparer telephone
    // The debit record: the bank data with the emoji in the account name, the settlement date after it.
    const QString debit = record("FRMDBT     ");
    EXPECT_EQ(debit.size(), 259) << debit.toStdString();
    EXPECT_EQ(cols(debit, 90, 98), "071000013");
    EXPECT_EQ(cols(debit, 99, 115), QStringLiteral("123456789").leftJustified(17));
    EXPECT_EQ(cols(debit, 117, 161), QStringLiteral("Beta Hardware ?? LLC").leftJustified(45));
    EXPECT_EQ(cols(debit, 242, 251), "0000000000");
    EXPECT_EQ(cols(debit, 252, 259), "20211020");
}

// Each form of a return is its own return for the state: after a rejected ST-1 whose ST-4, ST-8 and ST-14
// were accepted, "eFile Now" sends the ST-1 alone (with its own debit), and the preparer is told which
// forms are not sent again; the accepted forms and their debits are not posted a second time.
TEST_F(SingleSiteRoad, ARejectedST1GoesAgainAloneWhileItsAcceptedCompanionsDoNot) {
    typeBetasReturn(QStringLiteral("20000"));
    if (HasFatalFailure()) return;
    enterCompanionReturns();

    eFileEveryForm();
    if (HasFatalFailure()) return;

    gateway.scriptAcks("T1234", {ScriptedAck("ST-1", 'R', {}, "ST1001"), ScriptedAck("ST-4", 'A', "IL210000000002"),
                                 ScriptedAck("ST-8", 'A', "IL210000000003"), ScriptedAck("ST-14", 'A', "IL210000000004")});
    getAcksWithOneRejection();
    if (HasFatalFailure()) return;
    EXPECT_EQ(filesUnder(dataFolder(), QStringLiteral("*REJECTED")),
              QStringList{"Beta Hardware 33334444 20210930 ST-1.efrREJECTED"});

    // The preparer picks the client again, opens the return as it was sent (eFile Now saved it) and sends
    // again: the ST-1 alone goes, with its debit.
    // The companion returns' windows come up with the return: the preparer leaves them as they are.
    for (const char* companion : {"frmST4", "frmST8", "frmST14"})
        onWindow(QLatin1String(companion), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
    pickClient(QStringLiteral("Bet"));
    ASSERT_TRUE(shows(QStringLiteral("Beta Hardware")));
    const QStringList saved = filesUnder(dataFolder(), QStringLiteral("*.CU"));
    ASSERT_EQ(saved.size(), 1) << saved.join(' ').toStdString();
    answer(QStringLiteral("Save or Lose Changes"), QStringLiteral("No"));
    chooseFileWhenAsked(dataFolder() + saved.first());
    chooseMenu(QStringLiteral("File"), QStringLiteral("Open..."));
    ASSERT_TRUE(waitFor([this] { return cellNumber(shown(), TotReceipts) == 20000; }))
        << cellText(shown(), TotReceipts).toStdString();
    answer(QStringLiteral("Forms Already eFiled"), QStringLiteral("OK"));
    answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
    onWindow(QStringLiteral("frmDebitWithReturn"), [](QWidget* w) { click(button(w, QStringLiteral("OK, eFile Now"))); });
    onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0 && documentsShown().size() >= 2; }))
        << boxesSeen().join(" | ").toStdString();
    ASSERT_EQ(gateway.receivedEFiles("T1234").size(), 5u) << boxesSeen().join(" | ").toStdString();
    const QByteArray again = QByteArray::fromStdString(gateway.receivedEFiles("T1234")[4]);
    EXPECT_TRUE(again.startsWith("***ST1")) << again.left(40).toStdString();
    EXPECT_TRUE(again.contains("FRMDBT")) << "the ST-1's debit went with it";
    QString told = boxesSeen().filter(QStringLiteral("Forms Already eFiled")).value(0);
    told.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    EXPECT_EQ(told, QStringLiteral("Forms Already eFiled\nSome forms of this return have already been transmitted for "
                                   "the same Client and liability period. They are not transmitted again:\n\nST-4: "
                                   "Accepted.\nST-8: Accepted.\nST-14: Accepted.\n\nOnly the ST-1 will be eFiled now."));
    // The ST-1 pending again in the data folder; its companions stay accepted in the archive.
    EXPECT_EQ(QDir(dataFolder()).entryList({QStringLiteral("*.efr")}, QDir::Files),
              QStringList{"Beta Hardware 33334444 20210930 ST-1.efr"});
    EXPECT_EQ(filesUnder(dataFolder() + QStringLiteral("Archived Returns"), QStringLiteral("*.efr")),
              (QStringList{"Beta Hardware 33334444 20210930 ST-14.efr", "Beta Hardware 33334444 20210930 ST-4.efr",
                           "Beta Hardware 33334444 20210930 ST-8.efr"}));
}

// A saved March return opened with File > Open in December, after another client's November return was shown (the
// program's current period is November's): the return's own period decides, and it is e-filed with its ST-8, whose
// debit row goes with it, the debit window showing the ST-8's amount.
TEST_F(SingleSiteRoad, ASavedQuarterEndReturnOpenedLaterIsFiledWithItsST8AndItsDebit) {
    enterEFileSettings();
    NewClient delta = beta;
    delta.name = QStringLiteral("Delta Supply");
    delta.ibt = QStringLiteral("44446666");
    delta.frequency = QStringLiteral("Monthly");
    setUpClient(delta);
    setUpClient(acme);
    pickClient(QStringLiteral("Del"));
    ASSERT_TRUE(shows(QStringLiteral("Delta Supply")));
    enterInCell(returnView(), TotReceipts, QStringLiteral("20000"));
    onWindow(QStringLiteral("frmDates"), [](QWidget* w) {
        click(button(w, QStringLiteral("March")));
        click(button(w, QStringLiteral("2021")));
        click(button(w, QStringLiteral("OK")));
    });
    click(child(main, QStringLiteral("buttDates")));
    ASSERT_TRUE(waitFor([this] { return cellText(shown(), PeriodCells::kLabel) == "MAR 2021"; }));
    onWindow(QStringLiteral("frmST8"), [](QWidget* w) {
        click(child(w, QStringLiteral("ctlTiresSold")));
        type(QStringLiteral("40"));
        click(button(w, QStringLiteral("OK")));
    });
    click(child(main, QStringLiteral("buttST8")));
    ASSERT_TRUE(waitFor([this] { return cellNumber(shown(), a1("B152")) == 1; }));
    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    ASSERT_TRUE(QFile::exists(dataFolder() + QStringLiteral("Delta Supply.CU")));

    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(shows(QStringLiteral("Acme Foods")));
    ASSERT_EQ(cellText(shown(), PeriodCells::kLabel), "NOV 2021");
    chooseFileWhenAsked(dataFolder() + QStringLiteral("Delta Supply.CU"));
    chooseMenu(QStringLiteral("File"), QStringLiteral("Open..."));
    ASSERT_TRUE(shows(QStringLiteral("Delta Supply")));
    ASSERT_EQ(cellText(shown(), PeriodCells::kLabel), "MAR 2021");

    answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
    bool st8Row = false;
    onWindow(QStringLiteral("frmDebitWithReturn"), [&st8Row](QWidget* w) {
        st8Row = child(w, QStringLiteral("ctlDebitWith_eFileST8"))->isVisible();
        click(button(w, QStringLiteral("OK, eFile Now")));
    });
    for (int form = 0; form < 2; ++form)
        onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    ASSERT_TRUE(waitFor([this] { return gateway.receivedEFiles("T1234").size() == 2; }, 60000))
        << gateway.receivedEFiles("T1234").size() << " sent; " << boxesSeen().join(" | ").toStdString();
    EXPECT_TRUE(st8Row) << "the debit window left the ST-8 out";
    EXPECT_EQ(filesUnder(dataFolder(), QStringLiteral("*.efr")),
              (QStringList{"Delta Supply 44446666 20210331 ST-1.efr", "Delta Supply 44446666 20210331 ST-8.efr"}));
    // The ST-8's e-file carries its own debit row (tax type 12008).
    QStringList debitRows;
    for (const std::string& sent : gateway.receivedEFiles("T1234"))
        debitRows << QString::fromStdString(sent).split(QStringLiteral("\r\n")).filter(QStringLiteral("FRMDBT"));
    EXPECT_EQ(debitRows.filter(QStringLiteral("12008")).size(), 1) << debitRows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(answersLeft(), 0);
}

// Road (b): a pick typed in the list and a toolbar button clicked right after it. The buttons take no
// focus, so the list keeps it: the command must first load the client typed, and act on that client.
TEST_F(SingleSiteRoad, ATypedPickIsLoadedBeforeTheToolbarCommandActs) {
    enterEFileSettings();
    setUpClient(beta);
    setUpClient(acme);
    pickClient(QStringLiteral("Bet"));
    ASSERT_TRUE(shows(QStringLiteral("Beta Hardware")));
    enterInCell(returnView(), TotReceipts, QStringLiteral("5000"));

    // "Acm" fills in "Acme Foods"; "P" at once. Beta's change is not kept.
    auto* list = child<controls::PickCombo>(main, QStringLiteral("fpCombo1"));
    click(list->lineEdit());
    type(QStringLiteral("Acm"));
    EXPECT_EQ(list->text(), "Acme Foods");
    answer(QStringLiteral("Save or Lose Changes"), QStringLiteral("No"));
    click(child(main, QStringLiteral("buttPrint")));
    EXPECT_EQ(shownClient(), "Acme Foods");
    EXPECT_EQ(filesUnder(dataFolder(), QStringLiteral("*.PDF")), QStringList{"Acme Foods NOV 2021.PDF"});
    EXPECT_EQ(filesUnder(dataFolder(), QStringLiteral("*.CU")), QStringList{"Acme Foods.CU"});

    // "Bet" and "eFile Now" at once: Beta's return is the one checked, sent and printed as filed.
    click(list->lineEdit());
    type(QStringLiteral("Bet"));
    answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
    onWindow(QStringLiteral("frmDebitWithReturn"), [](QWidget* w) { click(button(w, QStringLiteral("OK, eFile Now"))); });
    onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    EXPECT_EQ(shownClient(), "Beta Hardware");
    ASSERT_EQ(gateway.receivedEFiles("T1234").size(), 1u) << boxesSeen().join(" | ").toStdString();
    EXPECT_TRUE(QByteArray::fromStdString(gateway.receivedEFiles("T1234")[0]).contains("33334444"));
    EXPECT_EQ(filesUnder(dataFolder(), QStringLiteral("*.efr")), QStringList{"Beta Hardware 33334444 20210930 ST-1.efr"});
}

// The receipt of a debit client's ST-1 comes cut off, or a server error answers the whole e-file, or a web
// page answered with 200 stands in place of the receipt: the gateway has the return and its debit, or may
// have. The preparer is told that it may have been received and to run Get Ack's (never "Return was not
// filed!"), the ST-1 stays pending, and the preparer's second "eFile Now" of the return is refused: one POST,
// one debit.
struct NoWholeReceipt {
    const char* name;
    GatewayReply reply;
};
void PrintTo(const NoWholeReceipt& c, std::ostream* os) { *os << c.name; }

class SingleSiteRoadNoReceipt : public SingleSiteRoad, public ::testing::WithParamInterface<NoWholeReceipt> {};

TEST_P(SingleSiteRoadNoReceipt, IsNoCallToSendTheReturnAndItsDebitAgain) {
    enterEFileSettings();
    setUpClient(beta);
    pickClient(QStringLiteral("Bet"));
    ASSERT_TRUE(shows(QStringLiteral("Beta Hardware")));
    enterInCell(returnView(), TotReceipts, QStringLiteral("8834"));
    gateway.queueReceipt(GetParam().reply);
    answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
    onWindow(QStringLiteral("frmDebitWithReturn"), [](QWidget* w) { click(button(w, QStringLiteral("OK, eFile Now"))); });
    answer(QStringLiteral("The ST-1 return may have been received"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    // Told, then the return printed as filed.
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0 && !documentsShown().isEmpty(); }))
        << boxesSeen().join(" | ").toStdString();
    ASSERT_EQ(gateway.receivedEFiles("T1234").size(), 1u) << boxesSeen().join(" | ").toStdString();
    const QString told = boxesSeen().filter(QStringLiteral("may have been received")).value(0);
    EXPECT_TRUE(told.startsWith(QStringLiteral("eFile May Have Been Received\n"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Run Get Ack's before sending again"))) << told.toStdString();
    EXPECT_EQ(boxesSeen().filter(QStringLiteral("not filed")), QStringList());
    // The pending ST-1 is the e-file the gateway holds, its debit included.
    EXPECT_EQ(filesUnder(dataFolder(), QStringLiteral("*.efr")), QStringList{"Beta Hardware 33334444 20210930 ST-1.efr"});
    QFile pending(dataFolder() + QStringLiteral("Beta Hardware 33334444 20210930 ST-1.efr"));
    ASSERT_TRUE(pending.open(QIODevice::ReadOnly));
    const QByteArray sent = pending.readAll();
    EXPECT_EQ(sent.toStdString(), gateway.receivedEFiles("T1234")[0]);
    EXPECT_TRUE(sent.contains("FRMDBT")) << "the debit went with it";

    // The preparer sends again: refused before anything is written or sent.
    answer(QStringLiteral("Can't eFile 2 returns for same client"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; })) << boxesSeen().join(" | ").toStdString();
    EXPECT_EQ(gateway.requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Receipts, SingleSiteRoadNoReceipt,
    ::testing::Values(NoWholeReceipt{"CutOff", GatewayReply::shortBody("RECEIVED", 40)},
                      NoWholeReceipt{"ServerErrorAfterTheWholeEFile", GatewayReply::withStatus(500, "Internal Server Error\r\n")},
                      NoWholeReceipt{"WebPageAnsweredWith200",
                                     GatewayReply::receipt("<html><head><title>Service Unavailable</title></head></html>\r\n")}),
    [](const ::testing::TestParamInfo<NoWholeReceipt>& info) { return std::string(info.param.name); });

// Road (c): a second client (imported from the DOS program's client file) picked and its period changed in
// the period window, then File > Open used while the first client's ST-1 waits for its receipt.
TEST_F(SingleSiteRoad, ASecondClientAPeriodChangedAndFileOpenWhileTheReceiptIsAwaited) {
    enterEFileSettings();
    setUpClient(acme);
    // The DOS program's client file, nine values a line.
    folder.write(QStringLiteral("dos/CLIENTS.VTC"),
                 "\"CORNER MARKET\",\"5 ELM ST\",\"SPRINGFIELD IL 62701\",\"\",\"\",\"\",\"Corner Market\",\"5555-6666\","
                 "\"016-0001-1\"\r\n\"\",\"\",\"\",\"\",\"\",\"(217)555-0142\",\"0\",\"XRDCH.X\",\"Grocery\"\r\n");
    importDosClients(folder.file(QStringLiteral("dos/CLIENTS.VTC")));

    pickClient(QStringLiteral("Cor"));
    ASSERT_TRUE(shows(QStringLiteral("Corner Market")));
    EXPECT_EQ(cellText(shown(), PeriodCells::kLabel), "NOV 2021");
    onWindow(QStringLiteral("frmDates"), [](QWidget* w) {
        click(button(w, QStringLiteral("October")));
        click(button(w, QStringLiteral("2021")));
        click(button(w, QStringLiteral("OK")));
    });
    click(child(main, QStringLiteral("buttDates")));
    EXPECT_EQ(cellText(shown(), PeriodCells::kLabel), "OCT 2021");
    // A period of a half year whose rates are not the template's own is due on the 20th.
    EXPECT_EQ(cellText(shown(), PeriodCells::kDueDate), "NOV 20, 2021");
    enterInCell(returnView(), TotReceipts, QStringLiteral("3000"));
    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    const QStringList saved = filesUnder(dataFolder(), QStringLiteral("*.CU"));
    ASSERT_EQ(saved.size(), 1);

    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(shows(QStringLiteral("Acme Foods")));
    enterInCell(returnView(), TotReceipts, QStringLiteral("10000"));
    // The receipt is held back until the preparer has used File > Open in the wait.
    GatewayReply held = GatewayReply::receipt("RECEIVED\r\n");
    held.holdMidBody = true;
    gateway.queueReceipt(held);
    bool waited = false, openHeld = false;
    onWindow(QStringLiteral("frm_eFileWaiting"), [&](QWidget*) {
        waited = true;
        // The preparer reaches for File > Open; a greyed item (the window held while it sends) is not chosen.
        const auto* open = main->findChild<QAction*>(QStringLiteral("mnuFileOpen"));
        openHeld = !open || !open->isEnabled() || !main->isEnabled();
        if (!openHeld) {
            answer(QStringLiteral("Save or Lose Changes"), QStringLiteral("No"));
            chooseFileWhenAsked(dataFolder() + saved.first());
            chooseMenu(QStringLiteral("File"), QStringLiteral("Open..."));
        }
        EXPECT_TRUE(gateway.waitForHeldReply());
        gateway.releaseHeldReply();
    });
    answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
    onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    EXPECT_TRUE(waited);
    EXPECT_TRUE(openHeld) << "File > Open was in reach while the return's e-file waited for its receipt";
    ASSERT_EQ(gateway.receivedEFiles("T1234").size(), 1u) << boxesSeen().join(" | ").toStdString();
    EXPECT_TRUE(QByteArray::fromStdString(gateway.receivedEFiles("T1234")[0]).contains("12345678"));
    // The return sent is the one kept pending and printed as filed, whatever the window showed meanwhile.
    EXPECT_EQ(filesUnder(dataFolder(), QStringLiteral("*.efr")), QStringList{"Acme Foods 12345678 20211130 ST-1.efr"});
    const QStringList printed = filesUnder(dataFolder(), QStringLiteral("*.PDF"));
    EXPECT_EQ(printed, QStringList{"Acme Foods NOV 2021.PDF"}) << "the return printed as filed is the one sent";
}

// Two clients of a database an older version made whose names give one saved return file: "24 7 Mart" set
// up in the client setup window and its return saved, then "24/7 Mart" added beside it as the older version
// added names, uncleaned (the setup window cleans a name and refuses one whose file is another client's).
// The second is told at its pick that its returns cannot be saved, its save is refused and says why, and
// the first client's return stays on disk; the first client loads without a word and saves as ever.
// The DOS program's client file imported after a pick (the client table left in name order): every client
// there and every record before counts; the box lists what was refused, and only the others are added.
TEST_F(SingleSiteRoad, TheDosImportAfterAPickChecksEveryClientAndEveryRecordBefore) {
    setUpClient(acme);
    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(shows(QStringLiteral("Acme Foods")));
    auto record = [](const QByteArray& name) {
        return "\"" + name + "\",\"1 MAIN ST\",\"CHICAGO IL 60601\",\"\",\"\",\"\",\"" + name + "\",\"5555-6666\",\"016-0001-1\"\r\n"
               "\"\",\"\",\"\",\"\",\"\",\"(217)555-0142\",\"0\",\"XRDCH.X\",\"Grocery\"\r\n";
    };
    // Windows-1252, as the DOS program wrote it: "Élan Café" and "élan café" give one saved return file.
    folder.write(QStringLiteral("dos/CLIENTS.VTC"), record("\xc9lan Caf\xe9") + record("ACME FOODS") + record("Zed Market") +
                                                        record("\xe9lan caf\xe9") + record("Beta Shop"));
    const qsizetype before = boxesSeen().size();
    importDosClients(folder.file(QStringLiteral("dos/CLIENTS.VTC")));
    ASSERT_EQ(boxesSeen().size(), before + 1);
    EXPECT_EQ(boxesSeen().last(), QStringLiteral("Finished Converting Clients\n3 clients imported.\nNot imported:\n"
                                                 "  ACME FOODS: a client of that name exists\n"
                                                 "  élan café: its saved return would be the file of Élan Café\n\n"
                                                 "Use Edit to check and make sure\neach one is OK...  Taking you there now."));
    auto db = dao::Database::open(dataFolder() + QStringLiteral("vesk_il.cdb"));
    QStringList names;
    for (auto rs = db->openDynaset(QStringLiteral("SELECT ClientName FROM Client ORDER BY ClientName")); !rs->eof(); rs->moveNext())
        names << rs->value(0).toString();
    EXPECT_EQ(names, QStringList({"Acme Foods", "Beta Shop", "Zed Market", "Élan Café"}));
}

TEST_F(SingleSiteRoad, AClientWhoseNameGivesAnotherClientsSavedReturnFileNeverSavesOverIt) {
    NewClient mart = acme;
    mart.name = QStringLiteral("24 7 Mart");
    mart.ibt = QStringLiteral("24702470");
    mart.address = {QStringLiteral("TWENTY FOUR SEVEN MART"), QStringLiteral("247 STATE ST"), QStringLiteral("CHICAGO IL 60604")};
    setUpClient(mart);
    pickClient(QStringLiteral("24 "));
    ASSERT_TRUE(shows(QStringLiteral("24 7 Mart")));
    enterInCell(returnView(), TotReceipts, QStringLiteral("5000"));
    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    ASSERT_EQ(filesUnder(dataFolder(), QStringLiteral("*.CU")), QStringList{"24 7 Mart.CU"});
    {
        auto older = dao::Database::open(dataFolder() + QStringLiteral("vesk_il.cdb"));
        older->execute(QStringLiteral("CREATE TEMP TABLE Added AS SELECT * FROM Client WHERE ClientName = '24 7 Mart'"));
        older->execute(QStringLiteral("UPDATE Added SET ClientName = '24/7 Mart', IBTNo = '2470-2471'"));
        older->execute(QStringLiteral("INSERT INTO Client SELECT * FROM Added"));
    }
    const qsizetype before = boxesSeen().size();
    answer(QStringLiteral("Shared Saved Return File"), QStringLiteral("OK"));
    pickClient(QStringLiteral("24/7 Mart"));
    ASSERT_TRUE(shows(QStringLiteral("24/7 Mart")));
    ASSERT_TRUE(waitFor([&] { return boxesSeen().size() == before + 1; })) << boxesSeen().join(" | ").toStdString();
    const QString advice = QStringLiteral("The saved return file \"24 7 Mart.CU\" holds the return of the client "
                                          "\"24 7 Mart\", whose name gives the same file name as \"24/7 Mart\".");
    EXPECT_TRUE(boxesSeen().last().contains(QStringLiteral("Returns of \"24/7 Mart\" cannot be saved.")))
        << boxesSeen().last().toStdString();
    EXPECT_TRUE(boxesSeen().last().contains(advice)) << boxesSeen().last().toStdString();

    enterInCell(returnView(), TotReceipts, QStringLiteral("7000"));
    answer(QStringLiteral("File Not Saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    ASSERT_TRUE(waitFor([&] { return boxesSeen().size() == before + 2; })) << boxesSeen().join(" | ").toStdString();
    EXPECT_TRUE(boxesSeen().last().contains(QStringLiteral("Return was NOT Saved."))) << boxesSeen().last().toStdString();
    EXPECT_TRUE(boxesSeen().last().contains(advice)) << boxesSeen().last().toStdString();
    book::Workbook onDisk;
    ASSERT_TRUE(onDisk.read(dataFolder() + QStringLiteral("24 7 Mart.CU")));
    EXPECT_EQ(cellText(onDisk, ClientHeaderCells::ClientName), "24 7 Mart");
    EXPECT_EQ(cellNumber(onDisk, TotReceipts), 5000);

    // The typed return is lost only when the preparer says so; the first client then loads without a word.
    answer(QStringLiteral("Save or Lose Changes"), QStringLiteral("No"));
    pickClient(QStringLiteral("24 "));
    ASSERT_TRUE(shows(QStringLiteral("24 7 Mart")));
    enterInCell(returnView(), TotReceipts, QStringLiteral("6000"));
    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    ASSERT_TRUE(waitFor([&] { return boxesSeen().size() == before + 4; })) << boxesSeen().join(" | ").toStdString();
    EXPECT_TRUE(boxesSeen().last().contains(QStringLiteral("Return was sucessfully saved"))) << boxesSeen().join(" | ").toStdString();
    ASSERT_TRUE(onDisk.read(dataFolder() + QStringLiteral("24 7 Mart.CU")));
    EXPECT_EQ(cellText(onDisk, ClientHeaderCells::ClientName), "24 7 Mart");
    EXPECT_EQ(cellNumber(onDisk, TotReceipts), 6000);
}

}  // namespace
}  // namespace vesk::test
