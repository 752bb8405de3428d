// Roads at the edges of filing and printing, as a preparer meets them: settings without a preparer
// phone, an ST-8 entered for a month that ends no quarter, the state's acknowledgement printed on the
// office's printer, a transmitter that cannot send, a PDF print whose converter is missing, the edition's
// last period and a period already filed, and the saved return of another period.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <functional>

#include "book/view/BookView.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/AnsiText.h"
#include "platform/Paths.h"
#include "platform/WindowHost.h"
#include "roads/Road.h"
#include "support/CupsServer.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ClientHeaderCells.h"
#include "worksheet/cells/PeriodCells.h"
#include "worksheet/cells/ST8Block.h"
#include "worksheet/cells/WorksheetLines.h"
#include "worksheet/cells/TemplateNames.h"

namespace vesk::test {
namespace {

class EdgeRoad : public RoadTest {
protected:
    book::BookView* returnView() const { return child<book::BookView>(main, QStringLiteral("F1Book1")); }
    QString shownClient() const { return cellText(*returnView()->workbook(), ClientHeaderCells::ClientName); }
    QString dataFolder() const { return fixedPaths().defaultDataFolder; }

    // The client's return picked and its receipts typed in.
    void openReturnOf(const QString& typed, const QString& client, const QString& receipts) {
        pickClient(typed);
        ASSERT_TRUE(waitFor([&] { return shownClient() == client; })) << shownClient().toStdString();
        enterInCell(returnView(), TotReceipts, receipts);
    }
    // A period chosen in the period window.
    void choosePeriod(const QString& month, const QString& year) {
        onWindow(QStringLiteral("frmDates"), [month, year](QWidget* w) {
            click(button(w, month));
            click(button(w, year));
            click(button(w, QStringLiteral("OK")));
        });
        click(child(main, QStringLiteral("buttDates")));
    }
    // What the client database holds, read through a connection of its own.
    QVariant stored(const QString& sql, const QString& client) const {
        auto db = dao::Database::open(dataFolder() + QStringLiteral("vesk_il.cdb"));
        if (!db) return {};
        auto rs = db->openDynaset(sql, {client});
        return rs->eof() ? QVariant() : rs->value(0);
    }

    QString savedReturnOf(const QString& client) const { return dataFolder() + client + QStringLiteral(".CU"); }
    QString archived(const QString& file) const {
        return dataFolder() + QStringLiteral("Archived Returns/2021 Returns/") + file;
    }
    // The client's year-to-date rows, oldest first: "period|receipts".
    QStringList ytdRows(const QString& client) const {
        QStringList rows;
        auto db = dao::Database::open(dataFolder() + QStringLiteral("vesk_il.cdb"));
        if (!db) return rows;
        auto rs = db->openDynaset(
            QStringLiteral("SELECT LiabilityPeriod, TotReceipts FROM YTDSum WHERE ClientName = ? ORDER BY RecordNum"), {client});
        for (; !rs->eof(); rs->moveNext()) rows << rs->value(0).toString() + '|' + QString::number(rs->value(1).toDouble());
        return rows;
    }
    // The next box of that text answered by Enter: its default button.
    void answerByEnter(const QString& boxText) {
        answerBy(boxText, [](QMessageBox*) { key(Qt::Key_Return); });
    }

    // A monthly filer paying by check that files on paper (the road's acme e-files).
    const NewClient corner{.name = QStringLiteral("Corner Market"),
                           .ibt = QStringLiteral("55556666"),
                           .phone = QStringLiteral("2175550142"),
                           .address = {QStringLiteral("CORNER MARKET"), QStringLiteral("5 ELM ST"),
                                       QStringLiteral("CHICAGO IL 60602")},
                           .eFile = false};
};

// The preparer leaves the phone of the settings empty; Acme's tire fee is entered in December's return,
// then its November return is e-filed. The return goes without an ST-8 (a quarterly return; November
// ends no quarter), and the return printed as filed has none either. The state's acknowledgement is
// printed on the office's printer with the day it came.
TEST_F(EdgeRoad, ABlankPreparerPhoneFilesNovembersReturnWithoutAnST8AndTheStatusPageIsDated) {
    enterEFileSettings(QString());
    setUpClient(acme);
    openReturnOf(QStringLiteral("Acm"), QStringLiteral("Acme Foods"), QStringLiteral("10000"));
    choosePeriod(QStringLiteral("December"), QStringLiteral("2021"));
    onWindow(QStringLiteral("frmST8"), [](QWidget* w) {
        click(child(w, QStringLiteral("ctlTiresSold")));
        type(QStringLiteral("40"));
        click(button(w, QStringLiteral("OK")));
    });
    click(child(main, QStringLiteral("buttST8")));
    choosePeriod(QStringLiteral("November"), QStringLiteral("2021"));
    ASSERT_EQ(cellText(*returnView()->workbook(), PeriodCells::kLabel), "NOV 2021");

    answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
    onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    ASSERT_TRUE(waitFor([this] { return documentsShown().size() == 1; })) << boxesSeen().join(" | ").toStdString();
    const std::vector<std::string> sent = gateway.receivedEFiles("T1234");
    ASSERT_EQ(sent.size(), 1u) << "the ST-8 of a month that ends no quarter was sent";
    // The preparer block carries the name and the phone as the settings keep them: 10 blanks.
    EXPECT_TRUE(QString::fromStdString(sent[0]).contains(QStringLiteral("Able Tax Service").leftJustified(30) +
                                                         QString(10, QLatin1Char(' '))));
    EXPECT_EQ(QDir(dataFolder()).entryList({QStringLiteral("*.efr")}, QDir::Files),
              QStringList{"Acme Foods 12345678 20211130 ST-1.efr"});
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("ST8.LDT")))) << "an ST-8 page was printed";

    // Get Ack's with the office's printer: the status page prints without a preview.
    CupsServer cups;
    QString why;
    ASSERT_TRUE(cups.start(why)) << why.toStdString();
    gateway.scriptAcks("T1234", {{"ST-1", 'A', "IL210000000001"}});
    onWindow(QStringLiteral("frm_eFileGetAcksFailed"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
    click(child(main, QStringLiteral("buttGetAcks")));
    const QList<QByteArray> jobs = cups.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1) << boxesSeen().join(" | ").toStdString();
    const QString pdf = folder.file(QStringLiteral("status.pdf"));
    folder.write(QStringLiteral("status.pdf"), jobs[0]);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(page.contains(QStringLiteral("Date Acknowledgment Received: 12/15/2021"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("##"))) << page.toStdString();  // a figure too wide for its column
    ASSERT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frm_eFileGetAcksFailed")); }));
}

// A preparer phone typed in part is refused by the settings' OK, with the focus back in the phone box and
// the phone stored before kept; the whole number typed then is stored as its ten digits.
TEST_F(EdgeRoad, APreparerPhoneTypedInPartIsRefusedInSettings) {
    enterEFileSettings(QStringLiteral("3125550123"));
    const auto settingsFile = [] {
        QStringList lines;
        EXPECT_TRUE(readAnsiLines(programFile(QStringLiteral("VeskSettings.ini")), lines));
        return lines;
    };
    const QStringList before = settingsFile();
    const qsizetype boxesBefore = boxesSeen().size();
    bool openAfterRefusal = false;
    QString focusAfterRefusal;
    QStringList fileAfterRefusal;
    onWindow(QStringLiteral("frmSettings"), [&](QWidget* w) {
        const auto typePhone = [w](const QString& digits) {
            click(child(w, QStringLiteral("ctl_eFilePreparerPhone")));
            key(Qt::Key_End);
            key(Qt::Key_Home, Qt::ShiftModifier);
            key(Qt::Key_Delete);
            type(digits);
        };
        typePhone(QStringLiteral("217555"));
        answer(QStringLiteral("Phone Number Not Complete"), QStringLiteral("OK"));
        click(button(w, QStringLiteral("OK")));
        waitFor([this] { return answersLeft() == 0; });
        openAfterRefusal = w->isVisible();
        waitFor([] { return focusedControl() == QLatin1String("frmSettings.ctl_eFilePreparerPhone"); }, 5000);
        focusAfterRefusal = focusedControl();
        fileAfterRefusal = settingsFile();
        typePhone(QStringLiteral("2175550100"));
        click(button(w, QStringLiteral("OK")));
    });
    click(child(main, QStringLiteral("buttSettings")));
    ASSERT_TRUE(waitFor([] { return !shownWindows().contains(QStringLiteral("frmSettings")); }));
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(focusAfterRefusal, "frmSettings.ctl_eFilePreparerPhone");
    ASSERT_EQ(before.size(), 20);
    EXPECT_EQ(before.value(13), "3125550123");
    EXPECT_EQ(fileAfterRefusal, before);
    EXPECT_EQ(settingsFile().value(13), "2175550100");
    EXPECT_EQ(boxesSeen().mid(boxesBefore).size(), 1) << boxesSeen().join(" | ").toStdString();
}

// November ends no quarter: the ST-8 window stays shut by each of its doors (the toolbar button, the Specials menu
// item); only "ST-8 is Quarterly Return Only" shows, and no tire fee reaches the
// return's line 16 or the client's row. December's return opens it.
TEST_F(EdgeRoad, TheST8WindowOpensOnlyForTheReturnOfAQuartersLastMonth) {
    setUpClient(acme);
    openReturnOf(QStringLiteral("Acm"), QStringLiteral("Acme Foods"), QStringLiteral("10000"));
    ASSERT_EQ(cellText(*returnView()->workbook(), PeriodCells::kLabel), "NOV 2021");
    // Were the window to open, it is noted and its OK clicked, as a preparer would.
    QStringList opened;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        auto* w = qobject_cast<QWidget*>(windowHost().find(QStringLiteral("frmST8")));
        if (!w || !w->isVisible() || !opened.isEmpty()) return;
        opened << QStringLiteral("frmST8");
        if (auto* tires = w->findChild<QLineEdit*>(QStringLiteral("ctlTiresSold"))) tires->setText(QStringLiteral("40"));
        if (QAbstractButton* ok = button(w, QStringLiteral("OK"))) ok->click();
    });
    watch.start(20);
    const std::pair<const char*, std::function<void()>> doors[] = {
        {"its button", [this] { click(child(main, QStringLiteral("buttST8"))); }},
        {"its menu item", [this] { chooseMenu(QStringLiteral("Specials"), QStringLiteral("ST-8 Tire Tax...")); }},
    };
    for (const auto& [name, open] : doors) {
        SCOPED_TRACE(name);
        answer(QStringLiteral("ST-8 is Quarterly Return Only"), QStringLiteral("OK"));
        open();
        ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; })) << "no message";
        EXPECT_TRUE(waitFor([this] {
            return !QApplication::activeModalWidget() && QApplication::focusWidget() == returnView();
        })) << focusedControl().toStdString();
        EXPECT_TRUE(opened.isEmpty()) << "the ST-8 window opened in November";
        EXPECT_EQ(cellNumber(*returnView()->workbook(), WorksheetLines::kOtherDeductions), 0) << "a tire deduction on line 16";
        EXPECT_EQ(cellNumber(*returnView()->workbook(), ST8Block::kMarker), 0);
        EXPECT_EQ(stored(QStringLiteral("SELECT ST8Default FROM Client WHERE ClientName = ?"), acme.name).toInt(), 0);
        opened.clear();
    }
    watch.stop();

    // December's return: the window opens, and its OK marks the return and the client's row.
    choosePeriod(QStringLiteral("December"), QStringLiteral("2021"));
    ASSERT_TRUE(waitFor([this] { return cellText(*returnView()->workbook(), PeriodCells::kLabel) == "DEC 2021"; }));
    bool shown = false;
    onWindow(QStringLiteral("frmST8"), [&shown](QWidget* w) {
        shown = true;
        click(child(w, QStringLiteral("ctlTiresSold")));
        type(QStringLiteral("40"));
        click(button(w, QStringLiteral("OK")));
    });
    click(child(main, QStringLiteral("buttST8")));
    ASSERT_TRUE(waitFor([&shown] { return shown && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(cellNumber(*returnView()->workbook(), ST8Block::kMarker), 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT ST8Default FROM Client WHERE ClientName = ?"), acme.name).toInt(), 1);
    EXPECT_EQ(answersLeft(), 0);
}

// A transmitter that cannot send names the cause in the failure window: its settings without the
// gateway's host, then the transmitter missing from the program folder. Then a paper filer's PDF print
// whose converter is missing: the return is not recorded as printed.
TEST_F(EdgeRoad, AFailedSendNamesItsCauseAndAPdfNotMadeIsNoPrint) {
    enterEFileSettings();
    setUpClient(acme);
    setUpClient(corner);
    openReturnOf(QStringLiteral("Acm"), QStringLiteral("Acme Foods"), QStringLiteral("10000"));

    QStringList told;
    const auto failed = [&told](QWidget* w) {
        if (auto* why = child<QLabel>(w, QStringLiteral("Label2"))) told << why->text();
        keepScreenshot(XScreen::instance().grabFramedThroughRoot(w), QStringLiteral("transmit-failed-%1").arg(told.size()));
        click(button(w, QStringLiteral("OK")));
    };
    folder.write(QStringLiteral("program/Carrowind.ini"),
                 QStringLiteral("[Carrowind]\r\nCAFile=%1\r\nTimeoutSeconds=15\r\n").arg(gateway.caFile()).toUtf8());
    answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
    onWindow(QStringLiteral("frm_eFileTransmitFailed"), failed);
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    ASSERT_TRUE(waitFor([this] { return documentsShown().size() == 1; })) << boxesSeen().join(" | ").toStdString();

    ASSERT_TRUE(QFile::remove(programFile(QStringLiteral("Carrowind"))));
    answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
    onWindow(QStringLiteral("frm_eFileTransmitFailed"), failed);
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    ASSERT_TRUE(waitFor([this] { return documentsShown().size() == 2; })) << boxesSeen().join(" | ").toStdString();

    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("The transmitter Carrowind stopped: No gateway host is set in Carrowind.ini")))
        << told[0].toStdString();
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("The transmitter Carrowind could not be started: ")))
        << told[1].toStdString();
    for (const QString& t : told) EXPECT_FALSE(t.contains(QStringLiteral("Internet"))) << t.toStdString();
    EXPECT_TRUE(gateway.receivedEFiles("T1234").empty());

    // The PDF converter is gone: Corner Market's print makes no PDF, and no print is recorded.
    ASSERT_TRUE(QFile::remove(programFile(QStringLiteral("pcltopdf"))));
    openReturnOf(QStringLiteral("Cor"), QStringLiteral("Corner Market"), QStringLiteral("3000"));
    answer(QStringLiteral("The PDF of the return was not made."), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttPrint")));
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
    EXPECT_EQ(documentsShown().size(), 2);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM YTDSum WHERE ClientName = ?"), QStringLiteral("Corner Market")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT DateOfCurrentRet FROM Client WHERE ClientName = ?"), QStringLiteral("Corner Market"))
                  .toString(),
              "");
    EXPECT_TRUE(QDir(dataFolder() + QStringLiteral("Archived Returns/2021 Returns"))
                    .entryList({QStringLiteral("Corner*")}, QDir::Files)
                    .isEmpty());
}

// Acme e-files: its DEC 2021 return, sent on January 10, 2022, is accepted by the state (its confirmation
// archived, Client Setup's Last Filed For set). Then a day of 2026: this edition prepares returns through DEC
// 2021, and the preparer is told so at the first load that opens that period in place of today's, and only then.
// Corner Market files on paper: its DEC 2021 return printed is filed (Last Filed For). Printing a filed period
// again asks first, No the default: Enter keeps its archived PDF and its year-to-date row as they were; Yes
// prints and replaces them.
TEST_F(EdgeRoad, TheEditionsLastPeriodIsToldOnceAndAFiledPeriodIsPrintedAgainOnlyWhenThePreparerSaysSo) {
    enterEFileSettings();
    setUpClient(corner);
    setUpClient(acme);
    clock.set(QDateTime(QDate(2022, 1, 10), QTime(9, 55)));
    openReturnOf(QStringLiteral("Acm"), QStringLiteral("Acme Foods"), QStringLiteral("7000"));
    EXPECT_EQ(cellText(*returnView()->workbook(), PeriodCells::kLabel), "DEC 2021");
    answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
    onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    ASSERT_TRUE(waitFor([this] { return documentsShown().size() == 1; })) << boxesSeen().join(" | ").toStdString();
    gateway.scriptAcks("T1234", {ScriptedAck("ST-1", 'A', "IL210000000001")});
    answer(QStringLiteral("was not printed"), QStringLiteral("OK"));
    onWindow(QStringLiteral("frm_eFileGetAcksFailed"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
    click(child(main, QStringLiteral("buttGetAcks")));
    ASSERT_TRUE(waitFor([this] { return QFile::exists(archived(QStringLiteral("Acme Foods 12345678 20211231 ST-1.cfm"))); }))
        << boxesSeen().join(" | ").toStdString();
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
    const QByteArray filedPdf = readFile(archived(QStringLiteral("Acme Foods DEC 2021.PDF")));
    ASSERT_FALSE(filedPdf.isEmpty());

    clock.set(QDateTime(QDate(2026, 12, 18), QTime(9, 55)));
    answer(QStringLiteral("Last Period of This Edition"), QStringLiteral("OK"));
    openReturnOf(QStringLiteral("Cor"), QStringLiteral("Corner Market"), QStringLiteral("5000"));
    EXPECT_EQ(cellText(*returnView()->workbook(), PeriodCells::kLabel), "DEC 2021");
    const QString told = boxesSeen().filter(QStringLiteral("Last Period of This Edition")).value(0);
    EXPECT_EQ(told, "Last Period of This Edition\nThis edition of VeskTaxIL prepares returns through DEC 2021, the last "
                    "period whose tax rates it carries. Today's period lies beyond it, so returns open for the last "
                    "period this edition can prepare (DEC 2021).\n\nReturns of later periods need a later edition.");
    click(child(main, QStringLiteral("buttPrint")));
    ASSERT_TRUE(waitFor([this] { return documentsShown().size() == 2; })) << boxesSeen().join(" | ").toStdString();
    const QString pdf = archived(QStringLiteral("Corner Market DEC 2021.PDF"));
    const QByteArray firstPdf = readFile(pdf);
    ASSERT_FALSE(firstPdf.isEmpty());
    ASSERT_EQ(ytdRows(QStringLiteral("Corner Market")), QStringList{"DEC 2021|5000"});
    ASSERT_EQ(stored(QStringLiteral("SELECT DateOfCurrentRet FROM Client WHERE ClientName = ?"), QStringLiteral("Corner Market"))
                  .toString()
                  .trimmed(),
              "DEC 2021");

    // Picked again in the same start: nothing more about the edition (a box not answered fails the road).
    openReturnOf(QStringLiteral("Cor"), QStringLiteral("Corner Market"), QStringLiteral("6000"));
    answerByEnter(QStringLiteral("Return Already Filed"));
    click(child(main, QStringLiteral("buttPrint")));
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
    const QString asked = boxesSeen().last();
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Return Already Filed\nThe return for DEC 2021 was filed already: Client "
                                                "Setup's Last Filed For is DEC 2021.")))
        << asked.toStdString();
    EXPECT_EQ(documentsShown().size(), 2) << "printed without a question";
    EXPECT_EQ(readFile(pdf), firstPdf);
    EXPECT_EQ(ytdRows(QStringLiteral("Corner Market")), QStringList{"DEC 2021|5000"});

    answer(QStringLiteral("Return Already Filed"), QStringLiteral("Yes"));
    click(child(main, QStringLiteral("buttPrint")));
    ASSERT_TRUE(waitFor([this] { return documentsShown().size() == 3; }));
    EXPECT_EQ(ytdRows(QStringLiteral("Corner Market")), QStringList{"DEC 2021|6000"});

    // Acme's filed DEC 2021 return: printing it again asks the same way.
    openReturnOf(QStringLiteral("Acm"), QStringLiteral("Acme Foods"), QStringLiteral("7100"));
    answerByEnter(QStringLiteral("Return Already Filed"));
    click(child(main, QStringLiteral("buttPrint")));
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
    EXPECT_TRUE(boxesSeen().last().startsWith(QStringLiteral("Return Already Filed\nThe return for DEC 2021 was filed already: ")))
        << boxesSeen().last().toStdString();
    EXPECT_EQ(documentsShown().size(), 3);
    EXPECT_EQ(readFile(archived(QStringLiteral("Acme Foods DEC 2021.PDF"))), filedPdf);
    EXPECT_EQ(ytdRows(QStringLiteral("Acme Foods")), QStringList{"DEC 2021|7000"});
}

// Acme's OCT 2021 return holding 82,000 is saved; a pick opens NOV 2021 (blank, then 100 typed). Every way that
// writes the saved return asks before it replaces the OCT return, No the default: Enter keeps it byte for byte
// (the print goes on, the e-file is not sent). Yes replaces it.
TEST_F(EdgeRoad, TheSavedReturnOfAnotherPeriodIsReplacedOnlyWhenThePreparerSaysSo) {
    enterEFileSettings();
    setUpClient(acme);
    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(waitFor([&] { return shownClient() == "Acme Foods"; }));
    choosePeriod(QStringLiteral("October"), QStringLiteral("2021"));
    ASSERT_TRUE(waitFor([&] { return cellText(*returnView()->workbook(), PeriodCells::kLabel) == "OCT 2021"; }));
    enterInCell(returnView(), TotReceipts, QStringLiteral("82000"));
    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    const QByteArray october = readFile(savedReturnOf(QStringLiteral("Acme Foods")));
    ASSERT_FALSE(october.isEmpty());

    const QString question = QStringLiteral("Replace Saved Return?\nThe saved return of Acme Foods is the return for OCT "
                                            "2021. Saving now replaces it with this return for NOV 2021.");
    const struct {
        const char* way;
        std::function<void()> act;  // the command, with the answers of its other boxes
        std::function<bool()> done;
    } ways[] = {
        {"Save",
         [&] {
             answerByEnter(QStringLiteral("Replace Saved Return?"));
             click(child(main, QStringLiteral("buttSave")));
         },
         [] { return true; }},
        {"Print",
         [&] {
             answerByEnter(QStringLiteral("Replace Saved Return?"));
             click(child(main, QStringLiteral("buttPrint")));
         },
         [&] { return documentsShown().size() == 1; }},
        {"eFile Now",
         [&] {
             answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
             answerByEnter(QStringLiteral("Replace Saved Return?"));
             answer(QStringLiteral("eFile not written"), QStringLiteral("OK"));
             click(child(main, QStringLiteral("butt_eFileThisNow")));
         },
         [] { return true; }},
    };
    openReturnOf(QStringLiteral("Acm"), QStringLiteral("Acme Foods"), QStringLiteral("100"));
    EXPECT_EQ(cellText(*returnView()->workbook(), PeriodCells::kLabel), "NOV 2021");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const qsizetype before = boxesSeen().size();
        way.act();
        ASSERT_TRUE(waitFor([&] { return answersLeft() == 0 && way.done(); })) << boxesSeen().join(" | ").toStdString();
        EXPECT_TRUE(boxesSeen().mid(before).join('\n').contains(question)) << boxesSeen().mid(before).join(" | ").toStdString();
        EXPECT_EQ(readFile(savedReturnOf(QStringLiteral("Acme Foods"))), october);
    }
    EXPECT_TRUE(gateway.receivedEFiles("T1234").empty()) << "sent without the return saved";

    answer(QStringLiteral("Replace Saved Return?"), QStringLiteral("Yes"));
    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
    book::Workbook saved;
    ASSERT_TRUE(saved.read(savedReturnOf(QStringLiteral("Acme Foods"))).isOk());
    EXPECT_EQ(cellText(saved, PeriodCells::kLabel), "NOV 2021");
    EXPECT_EQ(cellNumber(saved, TotReceipts), 100);
}

}  // namespace
}  // namespace vesk::test
