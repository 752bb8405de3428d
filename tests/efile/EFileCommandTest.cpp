// The main window's e-file command end to end: a single-site client's return with its companions is
// written in full, sent form by form through the real transmitter to the gateway playing the state,
// kept as pending e-files and printed as filed; a transmission that fails does not hold back the forms
// after it (each form is sent and has its own status windows); the state's acknowledgements are fetched
// through the acknowledgement cycle; a refusal, a No or a cancelled debit window leaves nothing written
// and sends nothing.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "EFileDesk.h"
#include "EFileFixture.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "efile/AckCycle.h"
#include "efile/AckProcessing.h"
#include "worksheet/ReturnCells.h"
#include "efile/CompanionEFiles.h"
#include "efile/EFileCommand.h"
#include "efile/Transmission.h"
#include "platform/Paths.h"
#include "printing/NoPickList.h"
#include "schedules/frmDebitWithReturn.h"
#include "support/Fakes.h"
#include "support/Golden.h"
#include "support/gateway/TestGateway.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "support/StagedFiles.h"

namespace vesk::test {
namespace {

using namespace efile;

class ViewStub : public MainView {
public:
    explicit ViewStub(book::Workbook&) {}
    ClientPickList& pickList() override { return list; }
    QObject* window() override { return &owner; }
    void focusWorkbook() override { ++workbookFocus; }
    void focusPickList() override { ++pickListFocus; }
    void fitToScreen() override {}
    void setShownArea(const book::RangeRef&) override {}
    void closeWindow() override {}
    void holdCommands(bool held) override {
        this->held = held;
        holds << held;
    }

    NoPickList list;
    QObject owner;
    int workbookFocus = 0, pickListFocus = 0;
    bool held = false;
    QList<bool> holds;
};

class Keys : public KeySender {
public:
    Keys() { setKeySender(this); }
    ~Keys() override { setKeySender(nullptr); }
    void send(Keystroke key, bool) override { sent << key; }
    QList<Keystroke> sent;
};

constexpr char kEtin[] = "T1234";
constexpr char kPassword[] = "SECRET";
const QString kSentMarker = QStringLiteral("Corner Market 12345678 20210331 %1.efr");

class EFileCommandTest : public EFileFixture {
public:
    using EFileFixture::payByDebit;

protected:
    void SetUp() override {
        EFileFixture::SetUp();
        fillCompanionReturn();
        pickClient({{"PrepFlag", "UseDefault"}});
        rsClientList = databases().dbClients->openDynaset(
            "SELECT ClientName, IBTNo, MoQtrYrPayer, DateOfCurrentRet FROM ClientList");
        setClientHandlesSource([this] {
            return ClientHandles{databases().dbClients.get(), databases().rsClient.get(), rsClientList.get()};
        });
        Globals& g = gbl();
        g.gblFilingType = "eFile";
        g.gblEFilePassword = kPassword;
        g.gblDataPath = folder.file("data/");
        g.gblPrintMethod = "PDF";
        g.gblNoPreview = "1";
        rebuildArchivePaths();
        QDir().mkpath(g.gblArchiveYearPath);
        QDir().mkpath(fixedPaths().pdfFolder);
        efile::transmissionState() = efile::TransmissionState();
        // The open return is the one the fixture filled.
        ASSERT_TRUE(returns.main().book().fromBytes(wb.toBytes()));
        setMainView(&view);
        stageTransmitter(folder, gateway, clock.clock, &stepLimitMs);
        // The print after filing: the overlays and the PDF converter in the program folder.
        const QString stage = test::stagedFile(QString());
        for (const QString& name : QDir(stage).entryList({"*.pcl", "*.PCL"}, QDir::Files))
            ASSERT_TRUE(QFile::link(stage + '/' + name, folder.file("program/" + name)));
        ASSERT_TRUE(QFile::link(stage + "/pcltopdf", folder.file("program/pcltopdf")));
        // The acknowledgement cycle fills its status pages from the template.
        ASSERT_TRUE(QFile::link(stage + "/Prog.vts", folder.file("program/Prog.vts")));
        efile::ackHooks().printStatusPage = [this](book::Workbook& status, bool) {
            statusPages << cellText(status, AckStatusBlock::kFinalStatus);
            return Status::ok();
        };
    }
    void TearDown() override {
        efile::ackHooks() = efile::EFileAckHooks();
        setMainView(nullptr);
        setClientHandlesSource(nullptr);
        rsClientList.reset();
        EFileFixture::TearDown();
    }
    book::Workbook& book() { return returns.main().book(); }
    QStringList workFiles() const { return QDir(fixedPaths().eFileWorkFolder).entryList(QDir::Files, QDir::Name); }
    QStringList markers() const { return QDir(gbl().gblDataPath).entryList({"*.efr*"}, QDir::Files, QDir::Name); }
    QByteArray received(size_t i) const {
        const std::vector<std::string> files = gateway.receivedEFiles(kEtin);
        return i < files.size() ? QByteArray::fromStdString(files[i]) : QByteArray();
    }
    // The e-files the gateway received are the writers' golden files, in the order ST-1, ST-4, ST-8, ST-14.
    void expectReceived(const char* payment) {
        ASSERT_EQ(gateway.receivedEFiles(kEtin).size(), 4u);
        const QString golden = QStringLiteral("efile/golden/%1_%2.txt");
        EXPECT_TRUE(matchesGolden(golden.arg("st1_with_companions", payment), received(0)));
        EXPECT_TRUE(matchesGolden(golden.arg("st4", payment), received(1)));
        EXPECT_TRUE(matchesGolden(golden.arg("st8", payment), received(2)));
        EXPECT_TRUE(matchesGolden(golden.arg("st14", payment), received(3)));
    }
    // The status windows of `received` transmissions with their receipt, then of one that failed.
    static QStringList statusWindows(int received, bool failed = false) {
        QStringList names;
        for (int i = 0; i < received; ++i) names << "frm_eFileWaiting" << "frm_eFileReceived";
        if (failed) names << "frm_eFileWaiting" << "frm_eFileTransmitFailed";
        return names;
    }
    QString archivedPdf() const { return gbl().gblArchiveYearPath + "/Corner Market MAR 2021.PDF"; }

    FixedClockScope clock{QDateTime(QDate(2021, 4, 12), QTime(9, 0))};
    ScriptedMessageBoxes boxes;
    RecordingShell shell;
    TestGateway gateway{kEtin, kPassword};
    int stepLimitMs = 20000;
    QStringList statusPages;
    std::unique_ptr<dao::Recordset> rsClientList;

public:
    RecordingWindowHost host;

protected:
    OpenReturns returns;
    ViewStub view{returns.main().book()};
};

TEST_F(EFileCommandTest, CheckPaidClientSendsEveryEFileThenPrints) {
    boxes.answer(vbYes);
    EFileThisNow(returns, view);
    // Each file went as written, the ST-1 first; each has its receipt and its pending marker.
    expectReceived("check");
    EXPECT_EQ(markers(), QStringList({kSentMarker.arg("ST-1"), kSentMarker.arg("ST-14"), kSentMarker.arg("ST-4"), kSentMarker.arg("ST-8")}));
    QFile st4(gbl().gblDataPath + kSentMarker.arg("ST-4"));
    ASSERT_TRUE(st4.open(QIODevice::ReadOnly));
    EXPECT_EQ(st4.readAll(), received(1));
    EXPECT_EQ(host.shownNames(), statusWindows(4));
    EXPECT_EQ(efile::transmissionState().gblEFileFormType, "ST-14");
    // Nothing of the e-files is left in the work folder, and the folder stays private.
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(' ').toStdString();
    EXPECT_EQ(QFileInfo(fixedPaths().eFileWorkFolder).permissions() & 0x0077, 0);
    // The return printed as filed: its PDF opened (print method PDF) and archived.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Transmit Return?");
    EXPECT_EQ(shell.opened, QStringList{fixedPaths().pdfFolder + "/VTPDF.pdf"});
    EXPECT_TRUE(QFileInfo::exists(archivedPdf()));
    EXPECT_FALSE(gbl().gblEFileNow);
    EXPECT_EQ(gbl().gblPSTRecordCount, 0);
    EXPECT_GE(view.workbookFocus, 1);

    // The same return again: the check finds its pending ST-1.
    boxes.answer(vbOK);
    EFileThisNow(returns, view);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, "Can't eFile 2 returns for same client");
    EXPECT_EQ(gateway.receivedEFiles(kEtin).size(), 4u);
}

// The waits process events. The window is held from the first e-file to the end of the print, and
// every pending marker is named from the return sent, whatever the open return shows meanwhile.
TEST_F(EFileCommandTest, TheWindowIsHeldAndEveryMarkerNamedFromTheReturnSent) {
    const auto step = clock.clock.onSleep;
    QList<bool> heldInWaits;
    clock.clock.onSleep = [&](int ms) {
        heldInWaits << view.held;
        if (heldInWaits.size() == 1) {
            book().setText(2, 3, "9999-8888");      // C2, the IBT number
            book().recalc();
        }
        step(ms);
    };
    boxes.answer(vbYes);
    EFileThisNow(returns, view);
    EXPECT_EQ(gateway.receivedEFiles(kEtin).size(), 4u);
    EXPECT_EQ(markers(), QStringList({kSentMarker.arg("ST-1"), kSentMarker.arg("ST-14"), kSentMarker.arg("ST-4"), kSentMarker.arg("ST-8")}));
    ASSERT_FALSE(heldInWaits.isEmpty());
    EXPECT_FALSE(heldInWaits.contains(false));
    EXPECT_EQ(view.holds, (QList<bool>{true, false}));
}

TEST_F(EFileCommandTest, DebitClientGetsTheDebitWindowAndDebitRecords) {
    debitClient();
    gbl().gblPrintMethod = "PCL";
    gbl().gblPrinterName = "no-such-printer";  // a debit return prints nothing after filing
    host.onShow("frmDebitWithReturn", [this] {
        schedules::OkDebitWithReturn(book(), schedules::LoadDebitWithReturn(book()));
        return 1;
    });
    boxes.answer(vbYes);
    EFileThisNow(returns, view);
    EXPECT_EQ(host.shownNames().value(0), "frmDebitWithReturn");
    expectReceived("debit");
    EXPECT_TRUE(workFiles().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(archivedPdf()));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(boxes.shown().size(), 1) << boxes.shown().last().text.toStdString();
    EXPECT_FALSE(gbl().gblEFileNow);
}

TEST_F(EFileCommandTest, AFailedTransmissionDoesNotHoldBackTheFormsAfterIt) {
    // Only the gateway's refusal (a 4xx) says that nothing was filed. A server error after the whole
    // e-file went out may come after the gateway filed it: that form stays pending, never "not filed".
    struct Case {
        const char* name;
        int failing;  // the e-file the gateway answers with `status`, in sending order
        int status;
        QStringList markers;
    } cases[] = {
        {"the ST-1 refused", 0, 400, {kSentMarker.arg("ST-14"), kSentMarker.arg("ST-4"), kSentMarker.arg("ST-8")}},
        {"the ST-4 refused", 1, 403, {kSentMarker.arg("ST-1"), kSentMarker.arg("ST-14"), kSentMarker.arg("ST-8")}},
        {"a server error on the ST-1", 0, 500,
         {kSentMarker.arg("ST-1"), kSentMarker.arg("ST-14"), kSentMarker.arg("ST-4"), kSentMarker.arg("ST-8")}},
        {"the ST-8 unavailable", 2, 503,
         {kSentMarker.arg("ST-1"), kSentMarker.arg("ST-14"), kSentMarker.arg("ST-4"), kSentMarker.arg("ST-8")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& m : markers()) QFile::remove(gbl().gblDataPath + m);
        const size_t before = gateway.requests().size();
        const bool refusal = c.status < 500;
        QStringList windows;
        for (int i = 0; i < 4; ++i) {
            const bool failing = i == c.failing;
            gateway.queueReceipt(failing ? GatewayReply::withStatus(c.status, "Server says no\r\n")
                                         : GatewayReply::receipt("RECEIVED\r\n"));
            windows << "frm_eFileWaiting";
            if (!failing) windows << "frm_eFileReceived";
            else if (refusal) windows << "frm_eFileTransmitFailed";
        }
        ScriptedMessageBoxes own;
        own.answer(vbYes);
        if (!refusal) own.answer(vbOK);
        const qsizetype shownBefore = host.shown().size();
        EFileThisNow(returns, view);
        // Every form was posted, each with its own status windows; only the confirmation was asked, and
        // after a server error the preparer is told that the form may have been received.
        EXPECT_EQ(gateway.requests().size() - before, 4u);
        EXPECT_EQ(host.shownNames().mid(shownBefore), windows);
        ASSERT_EQ(own.shown().size(), refusal ? 1 : 2);
        EXPECT_EQ(own.shown()[0].title, "Transmit Return?");
        if (!refusal) {
            EXPECT_EQ(own.shown()[1].title, "eFile May Have Been Received");
        }
        // The refused form has no marker and leaves no work file; the one that may have been filed is pending.
        EXPECT_EQ(markers(), c.markers);
        EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(' ').toStdString();
        // The return is printed all the same.
        EXPECT_TRUE(QFileInfo::exists(archivedPdf()));
        EXPECT_FALSE(gbl().gblEFileNow);
    }
}

// Each form goes only when its own marker allows: a form pending (received, or may have been) or
// accepted is neither written nor sent again, and its debit record with it; a rejected or failed one
// goes again, on its own when it is the only one. The preparer is told which forms are held back.
TEST_F(EFileCommandTest, AFormSentBeforeIsNotSentAgainAndARejectedOneIs) {
    struct Case {
        const char* name;
        QStringList pending, accepted, rejected;
        QStringList sent;      // the goldens of the e-files the gateway receives, in order
        QStringList markers;   // the data folder's markers afterwards
    } cases[] = {
        {"a rejected ST-1 and an accepted ST-4", {}, {"ST-4"}, {"ST-1"},
         {"st1_with_companions", "st8", "st14"},
         {kSentMarker.arg("ST-1"), kSentMarker.arg("ST-1") + "REJECTED", kSentMarker.arg("ST-14"), kSentMarker.arg("ST-8")}},
        {"an ST-4 that may have been received, the ST-1 failed", {"ST-4"}, {}, {},
         {"st1_with_companions", "st8", "st14"},
         {kSentMarker.arg("ST-1"), kSentMarker.arg("ST-14"), kSentMarker.arg("ST-4"), kSentMarker.arg("ST-8")}},
        {"the ST-14 rejected, the rest sent before", {"ST-1", "ST-4"}, {"ST-8"}, {"ST-14"}, {"st14"},
         {kSentMarker.arg("ST-1"), kSentMarker.arg("ST-14"), kSentMarker.arg("ST-14") + "REJECTED", kSentMarker.arg("ST-4")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(gbl().gblDataPath).removeRecursively();
        QDir(gbl().gblArchiveYearPath).removeRecursively();
        QDir().mkpath(gbl().gblDataPath);
        QDir().mkpath(gbl().gblArchiveYearPath);
        const auto place = [](const QString& path) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        };
        for (const QString& f : c.pending) place(gbl().gblDataPath + kSentMarker.arg(f));
        for (const QString& f : c.accepted) place(gbl().gblArchiveYearPath + "/" + kSentMarker.arg(f));
        for (const QString& f : c.rejected) place(gbl().gblDataPath + kSentMarker.arg(f) + "REJECTED");
        const size_t before = gateway.receivedEFiles(kEtin).size();
        ScriptedMessageBoxes own;
        own.answer(vbOK);
        own.answer(vbYes);
        EFileThisNow(returns, view);
        ASSERT_EQ(own.shown().size(), 2);
        EXPECT_EQ(own.shown()[0].title, "Forms Already eFiled");
        for (const QString& f : c.pending + c.accepted) EXPECT_TRUE(own.shown()[0].text.contains(f + ": ")) << f.toStdString();
        EXPECT_EQ(own.shown()[1].title, "Transmit Return?");
        ASSERT_EQ(gateway.receivedEFiles(kEtin).size() - before, size_t(c.sent.size()));
        for (qsizetype i = 0; i < c.sent.size(); ++i)
            EXPECT_TRUE(matchesGolden(QStringLiteral("efile/golden/%1_check.txt").arg(c.sent[i]), received(before + i)))
                << c.sent[i].toStdString();
        EXPECT_EQ(markers(), c.markers) << markers().join('|').toStdString();
        EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(' ').toStdString();
        EXPECT_TRUE(QFileInfo::exists(archivedPdf()));
    }
}

// The printed return says "DO NOT file paper return" only on a form the state received or may have:
// after a send whose every transmission failed, no page carries it; after one whose ST-1 alone was
// received, the ST-1 front does and the companions' pages do not.
TEST_F(EFileCommandTest, TheBannerGoesOnlyOnAFormTheStateReceived) {
    const struct {
        const char* name;
        bool st1Received;
    } cases[] = {{"every transmission refused", false}, {"the ST-1 received, its companions refused", true}};
    const QByteArray banner = "*This return was eFiled. DO NOT file paper return.*";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& m : markers()) QFile::remove(gbl().gblDataPath + m);
        for (int i = 0; i < 4; ++i)
            gateway.queueReceipt(i == 0 && c.st1Received ? GatewayReply::receipt("RECEIVED\r\n")
                                                         : GatewayReply::withStatus(400, "Bad request\r\n"));
        ScriptedMessageBoxes own;
        own.answer(vbYes);
        EFileThisNow(returns, view);
        EXPECT_EQ(markers(), c.st1Received ? QStringList{kSentMarker.arg("ST-1")} : QStringList());
        EXPECT_EQ(folder.read("program/ST1Front.LDT").contains(banner), c.st1Received);
        for (const char* page : {"program/ST4.LDT", "program/ST8.LDT", "program/ST14.LDT"})
            EXPECT_FALSE(folder.read(page).contains(banner)) << page;
        EXPECT_TRUE(QFileInfo::exists(archivedPdf()));
    }
}

TEST_F(EFileCommandTest, DebitReturnFiledThenAcknowledged) {
    // An ST-1 and an ST-4, paid by debit.
    Globals& g = gbl();
    g.gblST8Default = 0;
    g.gblST14Default = 0;
    debitClient();
    g.gblPrintMethod = "PCL";
    g.gblPrinterName = "no-such-printer";
    QDir().mkpath(g.gblArchiveYearPath);
    host.onShow("frmDebitWithReturn", [this] {
        schedules::OkDebitWithReturn(book(), schedules::LoadDebitWithReturn(book()));
        return 1;
    });
    boxes.answer(vbYes);
    EFileThisNow(returns, view);
    ASSERT_EQ(gateway.receivedEFiles(kEtin).size(), 2u);
    EXPECT_TRUE(received(0).startsWith("***ST1V3.0***FHD"));
    EXPECT_TRUE(received(0).contains("FRMDBT     "));
    EXPECT_TRUE(received(1).startsWith("***ST4V1.0***FHD"));
    EXPECT_TRUE(received(1).contains("FRMDBT     "));
    EXPECT_EQ(markers(), QStringList({kSentMarker.arg("ST-1"), kSentMarker.arg("ST-4")}));
    EXPECT_TRUE(QFileInfo::exists(archivedPdf()));

    // The state accepts the ST-1 with its debit and rejects the ST-4.
    ScriptedAck st1{"ST-1", 'A', "CONF0000000001"};
    st1.debitConfirmation = "PAY00000000001";
    gateway.scriptAcks(kEtin, {st1, {"ST-4", 'R', "", "R00456"}});
    const qsizetype shownBefore = host.shown().size();
    efile::RunAcknowledgementCycle(book());

    const QDir archive(g.gblArchiveYearPath);
    const QString cfm = QStringLiteral("Corner Market 12345678 20210331 ST-1.cfm");
    EXPECT_TRUE(archive.exists(kSentMarker.arg("ST-1")));
    EXPECT_TRUE(archive.exists(cfm));
    EXPECT_EQ(markers(), QStringList{kSentMarker.arg("ST-4") + "REJECTED"});
    QFile confirmation(archive.filePath(cfm));
    ASSERT_TRUE(confirmation.open(QIODevice::ReadOnly));
    EXPECT_TRUE(confirmation.readAll().contains("CONF0000000001"));
    auto rs = databases().dbClients->openDynaset("SELECT DateOfCurrentRet FROM Client WHERE ClientName = ?",
                                                 {QString("Corner Market")});
    EXPECT_EQ(rs->value("DateOfCurrentRet").toString(), "03/31/2021");
    ASSERT_EQ(statusPages.size(), 2);
    EXPECT_TRUE(statusPages[0].contains("Accepted")) << statusPages[0].toStdString();
    EXPECT_TRUE(statusPages[1].contains("Rejected")) << statusPages[1].toStdString();
    EXPECT_FALSE(archive.entryList({"*.ack"}, QDir::Files).isEmpty());
    EXPECT_EQ(host.shownNames().mid(shownBefore), QStringList({"frm_eFileWaiting2", "frm_eFileGetAcksFailed"}));
}

TEST_F(EFileCommandTest, APrintThatMadeNoPdfIsNotArchivedAgain) {
    // The PDF cannot be made (a folder stands where it goes): the print says so once, and the
    // command archives nothing in its place.
    Globals& g = gbl();
    g.gblST4Flag = 0;
    g.gblST8Default = 0;
    g.gblST14Default = 0;
    debitClient();
    g.gblPrintMethod = "PCL";
    g.gblPrinterName = "no-such-printer";
    host.onShow("frmDebitWithReturn", [this] {
        schedules::OkDebitWithReturn(book(), schedules::LoadDebitWithReturn(book()));
        return 1;
    });
    ASSERT_TRUE(QDir().mkpath(fixedPaths().pdfFolder + "/VTPDF.pdf"));
    boxes.answer(vbYes).answer(vbOK);
    EFileThisNow(returns, view);
    EXPECT_EQ(gateway.receivedEFiles(kEtin).size(), 1u);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("The PDF of the return was not made.")) << boxes.shown()[1].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(archivedPdf()));
    EXPECT_FALSE(gbl().gblEFileNow);
}

TEST_F(EFileCommandTest, ASecondEFileWhileOneIsSentIsRefused) {
    // The first receipt is on screen; the preparer clicks "eFile Now" again meanwhile.
    gbl().gblST8Default = 0;
    gbl().gblST14Default = 0;
    bool nested = false;
    host.onShow("frm_eFileReceived", [&] {
        if (!nested) {
            nested = true;
            EFileThisNow(returns, view);
        }
        return 1;
    });
    boxes.answer(vbYes).answer(vbOK);
    EFileThisNow(returns, view);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, "eFile Under Way");
    // The first command's files all went, untouched by the second.
    EXPECT_EQ(gateway.receivedEFiles(kEtin).size(), 2u);
    EXPECT_EQ(markers(), QStringList({kSentMarker.arg("ST-1"), kSentMarker.arg("ST-4")}));
    EXPECT_FALSE(gbl().gblEFileNow);
    EXPECT_FALSE(eFileUnderWay());
}

// The ST-1's receipt late or cut off: the gateway may have the return and its debit. The preparer is
// told so (never "not filed"), the ST-1 stays pending, and a second "eFile Now" of the return is refused:
// the gateway got the return once.
TEST_F(EFileCommandTest, AReceiptLateOrCutKeepsTheReturnPendingAndASecondSendIsRefused) {
    debitClient();
    gbl().gblST8Default = 0;
    gbl().gblST14Default = 0;
    host.onShow("frmDebitWithReturn", [this] {
        schedules::OkDebitWithReturn(book(), schedules::LoadDebitWithReturn(book()));
        return 1;
    });
    const struct {
        const char* name;
        GatewayReply receipt;
    } cases[] = {{"late", GatewayReply::silence(Millis(10000))}, {"cut", GatewayReply::shortBody("RECEIVED", 40)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& m : markers()) QFile::remove(gbl().gblDataPath + m);
        const size_t before = gateway.requests().size();
        gateway.queueReceipt(c.receipt);
        ScriptedMessageBoxes own;
        own.answer(vbYes).answer(vbOK);
        EFileThisNow(returns, view);
        ASSERT_EQ(own.shown().size(), 2);
        EXPECT_EQ(own.shown()[1].title, "eFile May Have Been Received");
        EXPECT_TRUE(own.shown()[1].text.contains("may have been received")) << own.shown()[1].text.toStdString();
        EXPECT_FALSE(host.shownNames().contains("frm_eFileTransmitFailed"));
        // The ST-1 sent is pending (the ST-4 after it was received as ever); the return printed as filed.
        EXPECT_EQ(markers(), QStringList({kSentMarker.arg("ST-1"), kSentMarker.arg("ST-4")}));
        EXPECT_EQ(folder.read("data/" + kSentMarker.arg("ST-1")), received(before));
        EXPECT_TRUE(QFileInfo::exists(archivedPdf()));

        // The preparer tries again: refused before anything is written or sent.
        own.answer(vbOK);
        EFileThisNow(returns, view);
        ASSERT_EQ(own.shown().size(), 3);
        EXPECT_EQ(own.shown()[2].title, "Can't eFile 2 returns for same client");
        EXPECT_EQ(gateway.requests().size() - before, 2u);  // one POST of the ST-1 (and its ST-4), not two
        EXPECT_TRUE(workFiles().isEmpty());
    }
}

// The return is saved before its e-files are sent, and a note names the send until the return has printed
// and archived: should the program end in between, the next start names it ("eFile Not Finished").
TEST_F(EFileCommandTest, TheReturnIsSavedBeforeItIsSentAndTheStartNamesASendThatDidNotPrint) {
    gbl().gblST8Default = 0;
    gbl().gblST14Default = 0;
    const QString saved = gbl().gblDataPath + "Corner Market.CU";
    QFile::remove(saved);
    book().setText(99, 26, "typed, not saved");  // Z99
    book().recalc();
    QByteArray savedWhenSent, noteWhenSent;
    const auto step = clock.clock.onSleep;
    clock.clock.onSleep = [&](int ms) {
        if (noteWhenSent.isEmpty()) {
            savedWhenSent = folder.read("data/Corner Market.CU");
            noteWhenSent = folder.read("program/SendAndPrint.txt");
        }
        step(ms);
    };
    boxes.answer(vbYes);
    EFileThisNow(returns, view);
    EXPECT_EQ(gateway.receivedEFiles(kEtin).size(), 2u);
    // While the ST-1 was on its way, the return as typed was on disk and the note named it.
    book::Workbook fromDisk;
    ASSERT_FALSE(savedWhenSent.isEmpty());
    ASSERT_TRUE(fromDisk.fromBytes(savedWhenSent));
    EXPECT_EQ(cellText(fromDisk, a1("Z99")), "typed, not saved");
    EXPECT_EQ(noteWhenSent, "Corner Market\nMAR 1 - MAR 31, 2021\nsaved\n");
    // Printed and archived: the note is gone, and the next start says nothing.
    EXPECT_TRUE(QFileInfo::exists(archivedPdf()));
    EXPECT_FALSE(QFileInfo::exists(sendAndPrintNotePath()));
    const qsizetype shown = boxes.shown().size();
    TellUnfinishedSend();
    EXPECT_EQ(boxes.shown().size(), shown);

    // The note as a program ended before its print leaves it: the start names the send, once.
    folder.write("program/SendAndPrint.txt", noteWhenSent);
    boxes.answer(vbOK);
    TellUnfinishedSend();
    ASSERT_EQ(boxes.shown().size(), shown + 1);
    EXPECT_EQ(boxes.shown().last().title, "eFile Not Finished");
    EXPECT_TRUE(boxes.shown().last().text.startsWith(
        "The program ended while the return of Corner Market for MAR 1 - MAR 31, 2021 was being eFiled"))
        << boxes.shown().last().text.toStdString();
    EXPECT_TRUE(boxes.shown().last().text.contains("Its return was saved before it was sent."))
        << boxes.shown().last().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sendAndPrintNotePath()));
    TellUnfinishedSend();
    EXPECT_EQ(boxes.shown().size(), shown + 1);

    // A multi-site return's command does not save it first: the start says only what is true.
    folder.write("program/SendAndPrint.txt", "Corner Market\nMAR 1 - MAR 31, 2021\n\n");
    boxes.answer(vbOK);
    TellUnfinishedSend();
    ASSERT_EQ(boxes.shown().size(), shown + 2);
    EXPECT_FALSE(boxes.shown().last().text.contains("was saved before it was sent"));
    EXPECT_TRUE(boxes.shown().last().text.contains("Its return was not saved by eFile Now"))
        << boxes.shown().last().text.toStdString();
}

TEST_F(EFileCommandTest, AnAcknowledgmentReplyNotYetProcessedIsNotLostToASend) {
    // The transmitter removes Response.ack before it sends: a reply fetched but not processed would go.
    const QByteArray reply = "an acknowledgment reply fetched before the program ended\r\n";
    folder.write("program/Response.ack", reply);
    boxes.answer(vbOK);
    EFileThisNow(returns, view);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Acknowledgments Waiting");
    EXPECT_TRUE(boxes.shown()[0].text.endsWith("Return has NOT been eFiled!"));
    EXPECT_EQ(folder.read("program/Response.ack"), reply);
    EXPECT_FALSE(QFileInfo::exists(fixedPaths().eFileWorkFolder));
    EXPECT_TRUE(gateway.requests().empty());
    EXPECT_FALSE(gbl().gblEFileNow);
}

TEST_F(EFileCommandTest, NothingIsWrittenWithoutAGo) {
    struct Case {
        const char* name;
        std::function<void(EFileCommandTest&)> make;
        QList<int> answers;
    } cases[] = {
        {"No at the confirmation", [](auto&) {}, {vbNo}},
        {"a refusal", [](auto&) { gbl().gblEFileSignCode = "1234"; }, {vbOK}},
        {"the debit window cancelled",
         [](EFileCommandTest& t) {
             t.payByDebit();
             t.host.onShow("frmDebitWithReturn", [] {
                 schedules::CancelDebitWithReturn();
                 return 0;
             });
         },
         {vbYes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(*this);
        ScriptedMessageBoxes own;
        for (int a : c.answers) own.answer(a);
        EFileThisNow(returns, view);
        EXPECT_EQ(own.pending(), 0);
        EXPECT_FALSE(QFileInfo::exists(fixedPaths().eFileWorkFolder));
        EXPECT_TRUE(gateway.requests().empty());
        EXPECT_FALSE(gbl().gblEFileNow);
    }
}

TEST_F(EFileCommandTest, NoClientPicked) {
    databases().rsClient->moveFirst();
    databases().rsClient->movePrevious();
    Keys keys;
    boxes.answer(vbOK);
    EFileThisNow(returns, view);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "No Current Client/Return");
    EXPECT_EQ(view.pickListFocus, 1);
    EXPECT_EQ(keys.sent, QList<Keystroke>{Keystroke::F4});
    EXPECT_FALSE(gbl().gblEFileNow);
    EXPECT_FALSE(QFileInfo::exists(fixedPaths().eFileWorkFolder));
}

TEST_F(EFileCommandTest, OnlyTheFormsDue) {
    // The tire fee is carried but the client files no ST-8; no ST-4 and no ST-14 either.
    Globals& g = gbl();
    g.gblST4Flag = 0;
    g.gblST8Default = 0;
    g.gblST14Default = 0;
    boxes.answer(vbYes);
    EFileThisNow(returns, view);
    EXPECT_EQ(gateway.receivedEFiles(kEtin).size(), 1u);
    EXPECT_EQ(markers(), QStringList{kSentMarker.arg("ST-1")});
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(EFileCommandTest, AFileThatCannotBeWrittenLeavesNone) {
    // A folder where the ST-8 e-file should be: the ST-1 and ST-4 are written, then the ST-8 fails.
    ASSERT_TRUE(QDir().mkpath(companionEFilePath(CompanionForm::ST8)));
    boxes.answer(vbYes).answer(vbOK);
    EFileThisNow(returns, view);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, "eFile not written");
    EXPECT_TRUE(boxes.shown()[1].text.endsWith("Return has NOT been eFiled!"));
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(' ').toStdString();
    EXPECT_TRUE(gateway.requests().empty());
    EXPECT_FALSE(gbl().gblEFileNow);
}

}  // namespace
}  // namespace vesk::test
