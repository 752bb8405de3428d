// The e-file status windows, shown by the real window host while the waits run with a clock that
// stands still: the counter, Cancel offered after 4 seconds, the receipt and failure windows with
// the form's name.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "efile/AckCycle.h"
#include "efile/Transmission.h"
#include "efile/windows/StatusWindows.h"
#include "platform/Paths.h"
#include "platform/widgets/WidgetServices.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "support/StagedFiles.h"

namespace vesk {
namespace {

struct Seen {
    QString window;
    QString text;  // the form field, or the Seconds counter
    bool cancelOffered = false;
};

class StatusWindows : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        Globals& g = gbl();
        g.gblDataPath = folder.file("data/");
        QDir().mkpath(g.gblDataPath);
        setTaxYearValues();
        QDir().mkpath(g.gblArchiveYearPath);
        QDir().mkpath(fixedPaths().eFileWorkFolder);
        g.gblETIN = "ETIN0001";
        ASSERT_TRUE(QFile::link(test::stagedFile("Prog.vts"), folder.file("program/Prog.vts")));
        registerEFileWindows(host);
        setWindowHost(&host);
        // Every modal window is read and closed with its OK button as soon as it shows.
        connect = new QTimer;
        QObject::connect(connect, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            auto* field = w->findChild<QLineEdit*>();
            seen.append({w->objectName(), field ? field->text() : QString()});
            if (auto* ok = w->findChild<QPushButton*>("OKButton")) ok->click();
        });
        connect->start(5);
    }
    void TearDown() override {
        delete connect;
        setWindowHost(nullptr);
    }
    void transmitter(const QByteArray& script) {
        folder.write("program/Carrowind", script);
        QFile::setPermissions(folder.file("program/Carrowind"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // What the waiting window shows at each step of the clock.
    void watchWaiting(const QString& name, int clickCancelAtStep = 0) {
        clock.clock.onSleep = [this, name, clickCancelAtStep](int) {
            ++steps;
            auto* w = qobject_cast<QWidget*>(host.find(name));
            if (!w) return;
            auto* cancel = w->findChild<QPushButton*>("buttCancel");
            seen.append({name, w->findChild<QLabel*>("Seconds")->text(), cancel && cancel->isVisible() && cancel->isEnabled()});
            if (steps == clickCancelAtStep && cancel) cancel->click();
            QApplication::processEvents();
        };
    }

    test::TestFolder folder;
    test::FixedClockScope clock;
    WidgetWindowHost host;
    QTimer* connect = nullptr;
    QList<Seen> seen;
    int steps = 0;
    book::Workbook book;
};

TEST_F(StatusWindows, TheReceiptNamesTheFormAndClosesTheWaitingWindow) {
    transmitter("#!/bin/sh\ncat >/dev/null\necho received > Response.ack\n");
    folder.write("home/temp_eFile/ST14eFile.TXT", "e-file");
    watchWaiting("frm_eFileWaiting");
    clock.clock.onSleep = [this, before = clock.clock.onSleep](int ms) {
        QThread::msleep(300);  // the stand-in has ended by then
        before(ms);
    };
    efile::TransmitEFile(book, efile::EFileForm::ST14);
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen[0].window, "frm_eFileWaiting");
    EXPECT_EQ(seen[0].text, "0");
    EXPECT_EQ(seen.last().window, "frm_eFileReceived");
    EXPECT_EQ(seen.last().text, "ST-14");
    EXPECT_EQ(host.find("frm_eFileWaiting"), nullptr);
}

TEST_F(StatusWindows, AFailedTransmissionNamesTheForm) {
    transmitter("#!/bin/sh\ncat >/dev/null\nexit 1\n");
    folder.write("home/temp_eFile/ST8eFile.TXT", "e-file");
    clock.clock.onSleep = [](int) { QThread::msleep(300); };
    efile::TransmitEFile(book, efile::EFileForm::ST8);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].window, "frm_eFileTransmitFailed");
    EXPECT_EQ(seen[0].text, "ST-8");
}

TEST_F(StatusWindows, TheAcknowledgementWaitCountsAndOffersCancelAfterFourSeconds) {
    transmitter("#!/bin/sh\ncat >/dev/null\nsleep 30\n");
    watchWaiting("frm_eFileWaiting2", 4);
    efile::RunAcknowledgementCycle(book);
    ASSERT_GE(seen.size(), 4);
    // Before each step: the counter so far, and whether Cancel can be clicked.
    EXPECT_EQ(seen[0].text, "0");
    EXPECT_FALSE(seen[0].cancelOffered);
    EXPECT_EQ(seen[1].text, "2");
    EXPECT_FALSE(seen[1].cancelOffered);
    EXPECT_EQ(seen[2].text, "4");
    EXPECT_TRUE(seen[2].cancelOffered);
    EXPECT_EQ(seen[3].text, "6");
    // Cancel closed the window at once; no "finished" window followed; the flag is clear again.
    EXPECT_EQ(seen.size(), 4);
    EXPECT_EQ(host.find("frm_eFileWaiting2"), nullptr);
    EXPECT_FALSE(gbl().gblEFileWaitCancel);
}

TEST_F(StatusWindows, AFetchThatBringsNothingEndsWithTheFinishedWindow) {
    transmitter("#!/bin/sh\ncat >/dev/null\nexit 1\n");
    clock.clock.onSleep = [](int) { QThread::msleep(200); };
    efile::RunAcknowledgementCycle(book);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].window, "frm_eFileGetAcksFailed");
}

}  // namespace
}  // namespace vesk
