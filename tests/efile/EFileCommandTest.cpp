// The main window's e-file command end to end: a single-site client's return with its companions
// leaves every e-file in the work folder exactly as laid out, written before anything would be sent;
// a refusal, a No or a cancelled debit window leaves nothing written.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "EFileFixture.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "efile/CompanionEFiles.h"
#include "efile/EFileCommand.h"
#include "platform/Paths.h"
#include "printing/NoPickList.h"
#include "schedules/frmDebitWithReturn.h"
#include "support/Fakes.h"
#include "support/Golden.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"

namespace vesk::test {
namespace {

using namespace efile;

class ViewStub : public MainView {
public:
    explicit ViewStub(book::Workbook& b) : book_(b) {}
    ClientPickList& pickList() override { return list; }
    QObject* window() override { return &owner; }
    void focusWorkbook() override { ++workbookFocus; }
    void focusPickList() override { ++pickListFocus; }
    void fitToScreen() override {}
    void setShownArea(const book::RangeRef&) override {}
    void closeWindow() override {}

    NoPickList list;
    QObject owner;
    int workbookFocus = 0, pickListFocus = 0;

private:
    book::Workbook& book_;
};

class Keys : public KeySender {
public:
    Keys() { setKeySender(this); }
    ~Keys() override { setKeySender(nullptr); }
    void send(Keystroke key, bool) override { sent << key; }
    QList<Keystroke> sent;
};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EFileCommandTest : public EFileFixture {
public:
    using EFileFixture::payByDebit;

protected:
    void SetUp() override {
        EFileFixture::SetUp();
        fillCompanionReturn();
        pickClient({{"PrepFlag", "UseDefault"}});
        setClientHandlesSource([] { return ClientHandles{databases().dbClients.get(), databases().rsClient.get(), nullptr}; });
        Globals& g = gbl();
        g.gblFilingType = "eFile";
        g.gblEFilePassword = "SECRET";
        g.gblDataPath = folder.file("data/");
        rebuildArchivePaths();
        // The open return is the one the fixture filled.
        ASSERT_TRUE(returns.main().book().fromBytes(wb.toBytes()));
    }
    void TearDown() override {
        setClientHandlesSource(nullptr);
        EFileFixture::TearDown();
    }
    book::Workbook& book() { return returns.main().book(); }
    QStringList workFiles() const { return QDir(fixedPaths().eFileWorkFolder).entryList(QDir::Files, QDir::Name); }

    FixedClockScope clock{QDateTime(QDate(2021, 4, 12), QTime(9, 0))};
    ScriptedMessageBoxes boxes;

public:
    RecordingWindowHost host;

protected:
    OpenReturns returns;
    ViewStub view{returns.main().book()};
};

TEST_F(EFileCommandTest, CheckPaidClientLeavesEveryEFileAsLaidOut) {
    boxes.answer(vbYes).answer(vbOK);
    EFileThisNow(returns, view);
    // The same files, byte for byte, as the writers' golden files that the record reader checks.
    EXPECT_EQ(workFiles(), QStringList({"ST14eFile.TXT", "ST4eFile.TXT", "ST8eFile.TXT", "STeFile.TXT"}));
    EXPECT_TRUE(matchesGolden("efile/golden/st1_with_companions_check.txt", bytesOf(stEFilePath())));
    EXPECT_TRUE(matchesGolden("efile/golden/st4_check.txt", bytesOf(companionEFilePath(CompanionForm::ST4))));
    EXPECT_TRUE(matchesGolden("efile/golden/st8_check.txt", bytesOf(companionEFilePath(CompanionForm::ST8))));
    EXPECT_TRUE(matchesGolden("efile/golden/st14_check.txt", bytesOf(companionEFilePath(CompanionForm::ST14))));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "Transmit Return?");
    // Nothing is sent yet: the command says so after every file is written.
    EXPECT_EQ(boxes.shown()[1].title, "eFile not sent");
    EXPECT_TRUE(host.shownNames().isEmpty());  // no debit window for a check payment
    EXPECT_FALSE(gbl().gblEFileNow);
    EXPECT_EQ(gbl().gblPSTRecordCount, 0);
    EXPECT_EQ(view.workbookFocus, 1);
}

TEST_F(EFileCommandTest, DebitClientGetsTheDebitWindowAndDebitRecords) {
    debitClient();
    host.onShow("frmDebitWithReturn", [this] {
        schedules::OkDebitWithReturn(book(), schedules::LoadDebitWithReturn(book()));
        return 1;
    });
    boxes.answer(vbYes).answer(vbOK);
    EFileThisNow(returns, view);
    EXPECT_EQ(host.shownNames(), QStringList{"frmDebitWithReturn"});
    EXPECT_TRUE(matchesGolden("efile/golden/st1_with_companions_debit.txt", bytesOf(stEFilePath())));
    EXPECT_TRUE(matchesGolden("efile/golden/st4_debit.txt", bytesOf(companionEFilePath(CompanionForm::ST4))));
    EXPECT_TRUE(matchesGolden("efile/golden/st8_debit.txt", bytesOf(companionEFilePath(CompanionForm::ST8))));
    EXPECT_TRUE(matchesGolden("efile/golden/st14_debit.txt", bytesOf(companionEFilePath(CompanionForm::ST14))));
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
    boxes.answer(vbYes).answer(vbOK);
    EFileThisNow(returns, view);
    EXPECT_EQ(workFiles(), QStringList{"STeFile.TXT"});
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
    EXPECT_FALSE(gbl().gblEFileNow);
}

}  // namespace
}  // namespace vesk::test
