// A desk for the transmission and acknowledgement tests: a program folder with the real Carrowind
// and the staged template, the local gateway playing the state's service, a data folder with its
// archive, a client database, and scripted windows. The clock stands still; each of its 2-second
// steps lasts until the real transmitter under way has ended, so a wait takes only the time the
// transmitter really needs.
#pragma once

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "book/Workbook.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "support/gateway/TestGateway.h"
#include "TransmitterStage.h"

namespace vesk::test {

inline constexpr char kDeskEtin[] = "ETIN0001";
inline constexpr char kDeskPassword[] = "s3cret-Pw";
inline constexpr char kDeskClient[] = "Corner Market";

class EFileDesk : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the form's work file into the e-file work folder.
    void writeWorkFile(const QString& form, const QByteArray& bytes);
    // Puts a stand-in transmitter (a shell script) in place of the real one.
    void standInTransmitter(const QByteArray& script);
    // Each wait step lasts this much real time at most while a transmitter runs (the real one's
    // steps wait for its end; a stand-in that hangs should not hold a test for long).
    void setStepLimitMs(int ms) { stepLimitMs_ = ms; }
    // Files of a folder below the test folder, sorted, with their bytes.
    QMap<QString, QByteArray> filesIn(const QString& folder) const;
    QString dataPath() const;
    QString archivePath() const;
    QString dateOfCurrentRet(const QString& client);

    TestFolder folder;
    TestGateway gateway{kDeskEtin, kDeskPassword};
    ScriptedMessageBoxes boxes;
    RecordingWindowHost host;
    FixedClockScope clock{QDateTime(QDate(2021, 7, 20), QTime(14, 5, 9))};
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<dao::Recordset> rsClient;
    book::Workbook book;           // the open return, from the staged template
    QStringList printedTitles;     // the status pages printed, by their title and final status
    int steps = 0;

private:
    int stepLimitMs_ = 20000;
};

}  // namespace vesk::test
