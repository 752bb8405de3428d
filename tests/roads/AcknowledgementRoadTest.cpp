// The acknowledgement roads: a return e-filed through the real transmitter, then Get Ack's cancelled by
// the preparer while the state's slow reply is on its way, and fetched again; the program killed
// while its transmitter still waits for the state's receipt, started again before the transmitter ends;
// and the state's word on one return in two replies, each fetched by its own Get Ack's.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "ReturnWorkstation.h"
#include "book/view/BookView.h"
#include "core/Databases.h"
#include "core/Startup.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/WindowHost.h"
#include "roads/Road.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ClientHeaderCells.h"
#include "worksheet/cells/PeriodCells.h"

namespace vesk::test {
namespace {

// The files directly in `folder` whose names match `pattern`, sorted.
QStringList filesIn(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

// A port on loopback that takes connections and never answers them (they wait unaccepted): a gateway
// the transmitter never reaches.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(fd_, 4) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int port() const { return port_; }
    // A connection waits to be taken.
    bool connected() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

class AcknowledgementRoad : public RoadTest {
protected:
    book::BookView* returnView() const { return child<book::BookView>(main, QStringLiteral("F1Book1")); }
    QString dataFolder() const { return fixedPaths().defaultDataFolder; }
    QString archiveFolder() const { return dataFolder() + QStringLiteral("Archived Returns/2021 Returns/"); }
    QStringList fetches() const {
        QStringList ids;
        for (const RecordedRequest& r : gateway.requests()) {
            const QString id = QString::fromStdString(r.header("X-Transmit-ID"));
            if (id != QLatin1String("DocID")) ids << id;
        }
        return ids;
    }

    // The e-file settings entered, Acme set up and picked, its November return typed in.
    void typeAcmeReturn() {
        // PDF printing takes a restart of the program: the step waits for its new main window.
        enterEFileSettings();
        setUpClient(acme);
        pickClient(QStringLiteral("Acm"));
        ASSERT_TRUE(waitFor([this] { return cellText(*returnView()->workbook(), ClientHeaderCells::ClientName) == "Acme Foods"; }));
        enterInCell(returnView(), a1("D9"), QStringLiteral("10000"));
    }
    // Acme's November return typed in, and eFile Now clicked; the transmission's receipt is left to
    // the caller. A box the command shows after its question (`thenBox`) is answered with OK.
    void sendAcmeReturn(const QString& thenBox = QString()) {
        // The program folder of an install holds every file a build stages (the PDF converter and the
        // form overlays the e-filed return is printed with among them).
        for (const QFileInfo& f : QDir(QStringLiteral(VESK_STAGE_DIR)).entryInfoList(QDir::Files)) {
            const QString to = folder.programFolder() + '/' + f.fileName();
            if (!QFile::exists(to)) {
                ASSERT_TRUE(QFile::link(f.absoluteFilePath(), to)) << to.toStdString();
            }
        }
        typeAcmeReturn();
        if (HasFatalFailure()) return;
        // The checks take the due date as the period window writes it ("DEC 20, 2021"): a refusal of it
        // leaves this answer unused, and the road fails.
        answer(QStringLiteral("Are you sure you want to eFile"), QStringLiteral("Yes"));
        if (!thenBox.isEmpty()) answer(thenBox, QStringLiteral("OK"));
        click(child(main, QStringLiteral("butt_eFileThisNow")));
    }
    // Clicks Get Ack's; the preparer clicks Cancel as soon as it is offered. The wait's first 2-second step
    // lasts until `fetching` holds, the second a moment, the third until Cancel has been clicked (its window
    // is gone then). Returns the number of steps the wait took.
    int getAcksCancelled(const std::function<bool()>& fetching) {
        const auto wholeSteps = clock.onSleep;
        int steps = 0;
        clock.onSleep = [&steps, &fetching](int) {
            ++steps;
            if (steps == 1) waitFor(fetching);
            if (steps == 2) waitFor([] { return false; }, 50);
            if (steps >= 3) waitFor([] { return !windowHost().find(QStringLiteral("frm_eFileWaiting2")); });
        };
        QPointer<QPushButton> cancel;
        onWindow(QStringLiteral("frm_eFileWaiting2"), [&cancel](QWidget* w) {
            cancel = child<QPushButton>(w, QStringLiteral("buttCancel"));
            auto* offered = new QTimer(w);
            QObject::connect(offered, &QTimer::timeout, offered, [&cancel, offered] {
                if (!cancel || !cancel->isVisible() || !cancel->isEnabled()) return;
                offered->stop();
                click(cancel);
            });
            offered->start(20);
        });
        click(child(main, QStringLiteral("buttGetAcks")));
        EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frm_eFileWaiting2")); }));
        clock.onSleep = wholeSteps;
        return steps;
    }
    // Clicks Get Ack's and lets the cycle run to its end ("Finished (or Failed)", answered with OK).
    void getAcks() {
        onWindow(QStringLiteral("frm_eFileGetAcksFailed"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
        click(child(main, QStringLiteral("buttGetAcks")));
        EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frm_eFileWaiting2")) &&
                                        !windowHost().find(QStringLiteral("frm_eFileGetAcksFailed")); }));
    }

    // The same, with the receipt taken: its ST-1 is pending at the state.
    void eFileAcmeReturn() {
        onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
        sendAcmeReturn();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(waitFor([this] { return filesIn(dataFolder(), "*.efr") == QStringList{kMarker}; }))
            << filesIn(dataFolder(), "*").join(' ').toStdString();
    }

    // Get Ack's after a fetch of the state's batch that came to no whole reply: the batch is asked for
    // again and the ST-1 filed as accepted; no printer takes its status page, and the preparer is told so.
    void getAcksFilesTheBatchAskedForAgain() {
        answer(kStatusPageNotPrinted, QStringLiteral("OK"));
        getAcks();
        EXPECT_EQ(fetches(), QStringList({"NewAck", "LastAck", "NewAck"}));
        EXPECT_TRUE(filesIn(dataFolder(), "*.efr").isEmpty());
        EXPECT_EQ(filesIn(archiveFolder(), "*.efr"), QStringList{kMarker});
        EXPECT_EQ(filesIn(archiveFolder(), "*.cfm").size(), 1);
    }

    static inline const QString kMarker = QStringLiteral("Acme Foods 12345678 20211130 ST-1.efr");
    static inline const QString kStatusPageNotPrinted =
        QStringLiteral("The status page of Acme Foods 12345678 20211130 ST-1 was not printed: ");

};

TEST_F(AcknowledgementRoad, GetAcksCancelledWhileASlowReplyIsOnItsWayThenFetchedAgain) {
    eFileAcmeReturn();
    if (HasFatalFailure() || IsSkipped()) return;

    // The state accepts the ST-1; its reply to the next fetch is slow, and the preparer cancels.
    gateway.scriptAcks("T1234", {{"ST-1", 'A', "CONF0000000001"}});
    gateway.holdNextStateReply();
    EXPECT_EQ(getAcksCancelled([this] { return gateway.waitForHeldReply(Millis(0)); }), 3)
        << "the wait went on after Cancel";
    EXPECT_FALSE(windowHost().find(QStringLiteral("frm_eFileGetAcksFailed")));
    EXPECT_EQ(filesIn(dataFolder(), "*.efr"), QStringList{kMarker});
    EXPECT_EQ(fetches(), QStringList{"NewAck"});

    // Get Ack's again: the batch handed out is asked for again, and the ST-1 is filed as accepted. No
    // printer takes its status page, and the preparer is told so.
    getAcksFilesTheBatchAskedForAgain();
    const QStringList replies = filesIn(archiveFolder(), "*.ack");
    const qsizetype boxes = boxesSeen().size();

    // A fetch that never reaches the gateway (the connection is taken and never answered) is cancelled:
    // the batch is asked for again, and the gateway hands out the one processed already. It is not
    // processed twice: no second status page, no other reply archived.
    const SilentPort silent;
    ASSERT_NE(silent.port(), 0);
    folder.write(QStringLiteral("program/Carrowind.ini"),
                 QStringLiteral("[Carrowind]\r\nHost=127.0.0.1:%1\r\nCAFile=%2\r\nTimeoutSeconds=15\r\n")
                     .arg(silent.port())
                     .arg(gateway.caFile())
                     .toUtf8());
    getAcksCancelled([&silent] { return silent.connected(); });
    EXPECT_EQ(fetches(), QStringList({"NewAck", "LastAck", "NewAck"}));
    gateway.writeTransmitterSettings(folder.programFolder(), 0, 15);
    getAcks();
    EXPECT_EQ(fetches(), QStringList({"NewAck", "LastAck", "NewAck", "LastAck", "NewAck"}));
    EXPECT_EQ(boxesSeen().mid(boxes), QStringList()) << "the batch was processed again";
    EXPECT_EQ(filesIn(archiveFolder(), "*.ack"), replies);
    EXPECT_EQ(filesIn(archiveFolder(), "*.efr"), QStringList{kMarker});
}

// Get Ack's whose request reached the gateway, which handed out the batch, but no whole reply came (a
// server error, a reply past the transmitter's time limit, a web page answered with 200 in its place): the
// cycle ends as ever, the ST-1 stays pending, and the preparer's next Get Ack's asks for that batch again
// and files the ST-1 as accepted.
struct CutFetch {
    const char* name;
    TestGateway::Spoiled spoiled;
};
void PrintTo(const CutFetch& c, std::ostream* os) { *os << c.name; }

class AcknowledgementRoadCutFetch : public AcknowledgementRoad, public ::testing::WithParamInterface<CutFetch> {};

TEST_P(AcknowledgementRoadCutFetch, TheBatchHandedOutIsFetchedAgainByTheNextGetAcks) {
    eFileAcmeReturn();
    if (HasFatalFailure() || IsSkipped()) return;
    gateway.writeTransmitterSettings(folder.programFolder(), 0, 1);
    gateway.scriptAcks("T1234", {{"ST-1", 'A', "CONF0000000001"}});
    gateway.spoilNextStateReply(GetParam().spoiled);
    getAcks();
    EXPECT_EQ(fetches(), QStringList{"NewAck"});
    EXPECT_EQ(filesIn(dataFolder(), "*.efr"), QStringList{kMarker});
    EXPECT_TRUE(filesIn(archiveFolder(), "*.efr").isEmpty());

    getAcksFilesTheBatchAskedForAgain();
}

INSTANTIATE_TEST_SUITE_P(
    Replies, AcknowledgementRoadCutFetch,
    ::testing::Values(CutFetch{"ServerError", TestGateway::Spoiled::ServerError},
                      CutFetch{"PastTheTimeLimit", TestGateway::Spoiled::Late},
                      CutFetch{"WebPageInPlaceOfTheReply", TestGateway::Spoiled::WebPage}),
    [](const ::testing::TestParamInfo<CutFetch>& info) { return std::string(info.param.name); });

// Two workstations on one data folder: the other workstation (the program's own code in another process,
// with its own program folder and transmitter) sends Acme's return, saved here, and waits for its receipt;
// meanwhile the preparer clicks eFile Now on the same return. The other's send holds its claim on the return
// in the data folder (its pending marker, made before its request went out), so the preparer is refused and
// nothing is posted from here; the marker stays the other's.
TEST_F(AcknowledgementRoad, AReturnBeingSentOnAnotherWorkstationIsNotSentAgain) {
    typeAcmeReturn();
    if (HasFatalFailure()) return;
    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; })) << boxesSeen().join(" | ").toStdString();

    const QString other = folder.file(QStringLiteral("other"));
    ReturnWorkstation b(QStringLiteral("B"), other, dataFolder(), kToday.date());
    EXPECT_EQ(b.run(QStringLiteral("pick Acme Foods")), QStringList());
    struct Answer {  // whatever happens below, the other's transmitter gets its answer and ends
        QString go;
        ~Answer() { (void)QFile(go).open(QIODevice::WriteOnly); }
    } answer{other + QStringLiteral("/go")};
    b.start(QStringLiteral("send"));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(other + QStringLiteral("/program-B/started")); }, 60000))
        << "the other workstation's transmitter never started";
    const QStringList claimed = filesIn(dataFolder(), "*.efr");
    ASSERT_EQ(claimed.size(), 1);
    EXPECT_EQ(claimed[0], QStringLiteral("Acme Foods 12345678 %1 ST-1.efr").arg(cellText(*returnView()->workbook(), PeriodCells::kEnd)));

    this->answer(QStringLiteral("Can't eFile 2 returns for same client"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; })) << boxesSeen().join(" | ").toStdString();
    EXPECT_TRUE(gateway.requests().empty());

    ASSERT_TRUE(QFile(answer.go).open(QIODevice::WriteOnly));
    EXPECT_EQ(b.finish(), QStringList{QStringLiteral("sent received")});
    EXPECT_EQ(filesIn(dataFolder(), "*.efr"), claimed);
}

// A reply of the state that holds thousands of lines of no known kind after its acknowledgement: the
// return is filed, and the problems box shows the first problems, how many there are and the file
// that holds the first thousand (beside the archived reply, the owner's only as the reply), which the
// preparer closes with OK.
TEST_F(AcknowledgementRoad, AReplyOfManyJunkLinesShowsItsFirstProblemsAndTheFileOfTheFirstThousand) {
    eFileAcmeReturn();
    if (HasFatalFailure() || IsSkipped()) return;
    const std::vector<std::string> sent = gateway.receivedEFiles("T1234");
    ASSERT_EQ(sent.size(), 1u);
    std::string reply = TestGateway::ackReplyFor(sent[0], {"ST-1", 'A', "CONF0000000001"}, "20211220093015");
    const int firstJunk = int(std::count(reply.begin(), reply.end(), '\n')) + 1;
    for (int i = 1; i <= 5000; ++i) reply += "junk line " + std::to_string(i) + "\r\n";
    gateway.queueAckReply(GatewayReply::receipt(reply));
    answer(QStringLiteral("While processing the acknowledgements"), QStringLiteral("OK"));
    getAcks();
    EXPECT_TRUE(filesIn(dataFolder(), "*.efr").isEmpty());
    EXPECT_EQ(filesIn(archiveFolder(), "*.efr"), QStringList{kMarker});
    // The reply as the gateway sent it, archived (a fetch after it found nothing new).
    QString archived;
    for (const QString& name : filesIn(archiveFolder(), "*.ack")) {
        QFile f(archiveFolder() + name);
        if (f.open(QIODevice::ReadOnly) && f.readAll() == QByteArray::fromStdString(reply)) archived = name;
    }
    ASSERT_FALSE(archived.isEmpty());
    const QString list = archiveFolder() + archived.chopped(4) + QStringLiteral("_problems.txt");
    EXPECT_EQ(filesIn(archiveFolder(), "*.txt"), QStringList{archived.chopped(4) + QStringLiteral("_problems.txt")});
    QString box;
    for (const QString& seen : boxesSeen())
        if (seen.contains(QLatin1String("While processing the acknowledgements"))) box = seen;
    const QStringList lines = box.split('\n');
    // The box's title, its first line and a blank, twenty problems (the status page that did not print,
    // then the first junk lines), a blank, the count and the file.
    ASSERT_EQ(lines.size(), 25) << box.toStdString();
    EXPECT_EQ(lines[0], "Get Ack's");
    EXPECT_EQ(lines[1], "While processing the acknowledgements:");
    EXPECT_TRUE(lines[3].startsWith(kStatusPageNotPrinted)) << lines[3].toStdString();
    EXPECT_EQ(lines[4], QStringLiteral("Line %1 of the reply has no known record class (\"junk line 1\"); it was skipped.").arg(firstJunk));
    EXPECT_EQ(lines[22], QStringLiteral("Line %1 of the reply has no known record class (\"junk line 19\"); it was skipped.").arg(firstJunk + 18));
    EXPECT_EQ(lines[24], QStringLiteral("5002 problems in all: the first 1000 are in %1.").arg(list));
    QFile written(list);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << list.toStdString();
    EXPECT_EQ(written.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    const QStringList kept = QString::fromLatin1(written.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(kept.size(), 1003);
    EXPECT_EQ(kept[0], lines[3]);
    EXPECT_EQ(kept[999], QStringLiteral("Line %1 of the reply has no known record class (\"junk line 999\"); it was skipped.").arg(firstJunk + 998));
    EXPECT_EQ(kept[1000], "Reprint Confirm prints a status page from its confirmation in the archive folder.");
    EXPECT_EQ(kept[1001], "5002 problems in all; the first 1000 are listed.");
    // The box is gone: the main window has the focus again.
    EXPECT_TRUE(waitFor([this] { return QApplication::activeWindow() == main; }));
}

// Another user of the machine planted links to a file of theirs: first as the e-file's work file, then,
// once the return is sent, in place of its pending marker. eFile Now refuses to write through the first
// and says so; Get Ack's names the second, leaving it pending and the file it points to as it was.
TEST_F(AcknowledgementRoad, LinksPlantedAsTheEFileAndAsThePendingMarkerAreNeverFollowed) {
    folder.write(QStringLiteral("elsewhere/theirs.txt"), "another user's file");
    const QString theirs = folder.file(QStringLiteral("elsewhere/theirs.txt"));
    ASSERT_TRUE(QFile::setPermissions(theirs, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString workFile = fixedPaths().eFileWorkFolder + QStringLiteral("/STeFile.TXT");
    ASSERT_TRUE(QDir().mkpath(fixedPaths().eFileWorkFolder));
    ASSERT_TRUE(QFile::link(theirs, workFile));
    const QString refusal = QStringLiteral(" is a symbolic link, not a file of this program: it was left as it is (the "
                                           "program never writes through a link).");
    sendAcmeReturn(QStringLiteral("eFile not written"));
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(waitFor([this] { return !boxesSeen().isEmpty() && boxesSeen().last().startsWith("eFile not written"); }))
        << boxesSeen().join(" | ").toStdString();
    EXPECT_TRUE(boxesSeen().last().contains(workFile + refusal)) << boxesSeen().last().toStdString();
    EXPECT_TRUE(boxesSeen().last().contains(QStringLiteral("Return has NOT been eFiled!")));
    EXPECT_TRUE(gateway.requests().empty()) << "an e-file was sent";
    EXPECT_EQ(folder.read(QStringLiteral("elsewhere/theirs.txt")), "another user's file");

    // The link gone (the command drops a work file it could not write, here the link itself), the return is
    // sent; then a link takes the pending marker's place.
    QFile::remove(workFile);
    onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
    answer(QStringLiteral("Are you sure you want to eFile"), QStringLiteral("Yes"));
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    ASSERT_TRUE(waitFor([this] { return filesIn(dataFolder(), "*.efr") == QStringList{kMarker}; }));
    ASSERT_TRUE(QFile::remove(dataFolder() + kMarker));
    ASSERT_TRUE(QFile::link(theirs, dataFolder() + kMarker));

    gateway.scriptAcks("T1234", {{"ST-1", 'A', "CONF0000000001"}});
    answer(QStringLiteral("While processing the acknowledgements"), QStringLiteral("OK"));
    getAcks();
    EXPECT_TRUE(boxesSeen().last().contains(dataFolder() + kMarker + refusal)) << boxesSeen().last().toStdString();
    EXPECT_TRUE(QFileInfo(dataFolder() + kMarker).isSymLink());
    EXPECT_TRUE(filesIn(archiveFolder(), "*.efr").isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("elsewhere/theirs.txt")), "another user's file");
    EXPECT_EQ(QFile::permissions(theirs) & 0x0777, 0x0644);
}

// The program of the road below that is killed while its transmitter sends: started by that road in a
// process of its own, with the road's gateway; never run on its own.
TEST_F(AcknowledgementRoad, DISABLED_TheProgramKilledWhileItSends) {
    const QByteArray settings = qgetenv("VESK_ROAD_TRANSMITTER_SETTINGS");
    if (settings.isEmpty()) GTEST_SKIP() << "started only by KilledWhileTheTransmitterSendsAndRestartedBeforeItEnds";
    folder.write(QStringLiteral("program/Carrowind.ini"), settings);
    // The transmitter shows its window on the road's display: a desktop outlives a program killed on it,
    // as this process's own display does not.
    qputenv("DISPLAY", qgetenv("VESK_ROAD_DISPLAY"));
    sendAcmeReturn();
    if (!IsSkipped()) ADD_FAILURE() << "the program was not ended while it waited for the receipt";
}

TEST_F(AcknowledgementRoad, KilledWhileTheTransmitterSendsAndRestartedBeforeItEnds) {
    // The state's receipt is slow. The program, in a process of its own, e-files Acme's return and is
    // killed while its transmitter waits for the receipt.
    GatewayReply receipt = GatewayReply::receipt("RECEIVED LATE\r\n");
    receipt.holdMidBody = true;
    gateway.queueReceipt(receipt);
    const QString roots = folder.file(QStringLiteral("killed"));
    QDir().mkpath(roots);
    QProcess killed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), roots);
    env.insert(QStringLiteral("VESK_ROAD_DISPLAY"), XScreen::instance().display());
    env.insert(QStringLiteral("VESK_ROAD_TRANSMITTER_SETTINGS"),
               QStringLiteral("[Carrowind]\r\nHost=%1\r\nCAFile=%2\r\nTimeoutSeconds=15\r\n")
                   .arg(QString::fromStdString(gateway.host()), gateway.caFile()));
    killed.setProcessEnvironment(env);
    killed.setProcessChannelMode(QProcess::MergedChannels);
    killed.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=AcknowledgementRoad.DISABLED_TheProgramKilledWhileItSends"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
    const auto sending = [this] { return gateway.waitForHeldReply(Millis(0)); };
    ASSERT_TRUE(waitFor([&] { return sending() || killed.state() == QProcess::NotRunning; }, 120000));
    if (!sending()) {
        killed.waitForFinished(20000);
        const QByteArray said = killed.readAll();
        FAIL() << "nothing was sent:\n" << said.toStdString();
    }
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(20000));

    // Started again on its folders before the transmitter has ended.
    QStringList made;  // the killed program's test folder, beside its other temporary folders
    for (const QString& name : QDir(roots).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFileInfo(roots + '/' + name + QStringLiteral("/program/Carrowind")).exists()) made << name;
    ASSERT_EQ(made.size(), 1);
    const QString root = roots + '/' + made.first();
    windowHost().unload(QStringLiteral("frmMain"));
    QCoreApplication::processEvents();
    CloseDatabases();
    setProgramFolder(root + QStringLiteral("/program"));
    setHomeFolder(root + QStringLiteral("/home"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root + QStringLiteral("/home/.config"));
    // The return as typed was saved before it was sent; the start names the send whose print it cut short.
    book::Workbook saved;
    ASSERT_TRUE(saved.read(dataFolder() + QStringLiteral("Acme Foods.CU")));
    EXPECT_EQ(cellNumber(saved, a1("D9")), 10000);
    // The ST-1's pending marker was made before its request went out: the start offers Get Ack's, which
    // the preparer declines while the transmitter still sends.
    answer(QStringLiteral("eFile Not Finished"), QStringLiteral("OK"));
    answer(QStringLiteral("There are Pending eFiles"), QStringLiteral("No"));
    Main();
    main = qobject_cast<QWidget*>(windowHost().find(QStringLiteral("frmMain")));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));

    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
    const QString told = boxesSeen().filter(QStringLiteral("eFile Not Finished")).value(0);
    EXPECT_TRUE(told.contains(QStringLiteral("the return of Acme Foods for NOV 2021 was being eFiled")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("not printed, archived or added to the YTD Summary"))) << told.toStdString();
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/program/SendAndPrint.txt")));

    // Get Ack's waits for the transmission still under way.
    answer(QStringLiteral("still under way"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttGetAcks")));
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
    EXPECT_EQ(filesIn(dataFolder(), "*.efr"), QStringList{kMarker});

    // The receipt comes; the transmitter leaves it and ends.
    gateway.releaseHeldReply();
    const QString program = root + QStringLiteral("/program/");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(program + "Response.ack") && !lockFileHeld(program + "Carrowind.lck"); }));

    // Get Ack's: the late receipt is kept as the pending ST-1, which the state then accepts.
    gateway.scriptAcks("T1234", {{"ST-1", 'A', "CONF0000000001"}});
    answer(kStatusPageNotPrinted, QStringLiteral("OK"));
    onWindow(QStringLiteral("frm_eFileGetAcksFailed"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
    click(child(main, QStringLiteral("buttGetAcks")));
    ASSERT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frm_eFileWaiting2")) &&
                                    !windowHost().find(QStringLiteral("frm_eFileGetAcksFailed")); }));
    EXPECT_EQ(fetches(), QStringList({"NewAck", "NewAck"}));
    EXPECT_TRUE(filesIn(dataFolder(), "*.efr").isEmpty());
    EXPECT_EQ(filesIn(archiveFolder(), "*.efr"), QStringList{kMarker});
    EXPECT_EQ(filesIn(archiveFolder(), "*.cfm").size(), 1);
    for (const QString& name : filesIn(archiveFolder(), "*.ack")) {
        QFile ack(archiveFolder() + name);
        ASSERT_TRUE(ack.open(QIODevice::ReadOnly));
        EXPECT_FALSE(ack.readAll().startsWith("RECEIVED")) << "the receipt was taken for acknowledgements";
    }
    EXPECT_FALSE(QFile::exists(program + "Response.ack"));
    EXPECT_FALSE(QFile::exists(program + "Transmitting.txt"));
}

struct AcrossReplies {
    const char* name;          // the row's name in the test's name
    ScriptedAck first, later;  // the state's word on Acme's ST-1 in one Get Ack's, then in a later one
    const char* laterBox;      // a piece of the box the later Get Ack's shows
};

void PrintTo(const AcrossReplies& row, std::ostream* out) { *out << row.name; }

// The state's word on one return in two replies, each fetched by its own Get Ack's: the return has one
// outcome. An acceptance stands over a later rejection, which is named in the problems box; an acceptance
// after a rejection files the return: its e-file archived, no rejected marker left to invite a send again.
class AcknowledgementsAcrossReplies : public AcknowledgementRoad, public ::testing::WithParamInterface<AcrossReplies> {};

TEST_P(AcknowledgementsAcrossReplies, LeaveTheReturnOneOutcome) {
    const AcrossReplies& row = GetParam();
    eFileAcmeReturn();
    if (HasFatalFailure() || IsSkipped()) return;
    for (const bool later : {false, true}) {
        const ScriptedAck& word = later ? row.later : row.first;
        gateway.scriptAcks("T1234", {word});
        // Each status page printed finds no printer; the later rejection prints none and is named.
        if (later && word.status == 'R') answer(QString::fromLatin1(row.laterBox), QStringLiteral("OK"));
        else answer(kStatusPageNotPrinted, QStringLiteral("OK"));
        getAcks();
        ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
    }
    // Filed as accepted, and nothing says otherwise.
    const QString cfm = archiveFolder() + QString(kMarker).replace(QStringLiteral(".efr"), QStringLiteral(".cfm"));
    QFile confirmation(cfm);
    ASSERT_TRUE(confirmation.open(QIODevice::ReadOnly)) << cfm.toStdString();
    const QStringList lines = QString::fromLatin1(confirmation.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[7], "Accepted");
    EXPECT_EQ(lines[8], "CONF0000000001");
    EXPECT_EQ(filesIn(archiveFolder(), "*.efr"), QStringList{kMarker});
    EXPECT_EQ(filesIn(dataFolder(), "*.efr*"), QStringList());
    auto db = dao::Database::open(dataFolder() + QStringLiteral("vesk_il.cdb"));
    ASSERT_TRUE(db);
    auto filed = db->openDynaset(QStringLiteral("SELECT DateOfCurrentRet FROM Client WHERE ClientName = 'Acme Foods'"));
    ASSERT_FALSE(filed->eof());
    EXPECT_EQ(filed->value(0).toString(), "11/30/2021");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AcknowledgementsAcrossReplies,
    ::testing::Values(
        AcrossReplies{"AcceptedThenRejected", {"ST-1", 'A', "CONF0000000001"}, {"ST-1", 'R', "", "R00456"},
                      "was not processed: the return was accepted before, and that acceptance stands"},
        AcrossReplies{"RejectedThenAccepted", {"ST-1", 'R', "", "R00456"}, {"ST-1", 'A', "CONF0000000001"}, ""}),
    [](const ::testing::TestParamInfo<AcrossReplies>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vesk::test
