// Roads at the edges of filing and printing, as a preparer meets them: settings without a preparer
// phone, an ST-8 entered for a month that ends no quarter, the state's acknowledgement printed on the
// office's printer, a transmitter that cannot send, and a PDF print whose converter is missing.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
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

}  // namespace
}  // namespace vesk::test
