// A preparer's workstation of the two-workstation tests: the write child working a client's return on a
// data folder shared with the test's own program, with a program folder of its own, driven one command at a
// time (Workstation.h).
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace vesk::test {

class ReturnWorkstation {
public:
    // `dataFolder`: the shared data folder, when not `root`/A/; `today`: the day the workstation's clock
    // says, when not the scenarios' own.
    ReturnWorkstation(const QString& name, const QString& root, const QString& dataFolder = QString(),
                      const QDate& today = QDate()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!dataFolder.isEmpty()) env.insert("VESK_DATA_FOLDER", dataFolder);
        if (today.isValid()) env.insert("VESK_TODAY", today.toString(Qt::ISODate));
        process_.setProcessEnvironment(env);
        process_.start(QStringLiteral(VESK_WRITE_CHILD), {"workstation", "return " + name, root, "0"});
        EXPECT_TRUE(process_.waitForStarted());
    }
    ~ReturnWorkstation() {
        process_.write("quit\n");
        process_.closeWriteChannel();
        EXPECT_TRUE(process_.waitForFinished(30000));
        EXPECT_EQ(process_.exitCode(), 0) << process_.readAllStandardError().toStdString();
    }
    ReturnWorkstation(const ReturnWorkstation&) = delete;
    ReturnWorkstation& operator=(const ReturnWorkstation&) = delete;

    // Runs one command ("pick <client>", "type <receipts>", "save yes|no", "send"); the boxes it showed
    // (title, "|", text), and what it printed else ("sent <outcome>"), in order.
    QStringList run(const QString& command) {
        start(command);
        return finish();
    }
    // The command starts; finish() waits for its end.
    void start(const QString& command) {
        process_.write(command.toUtf8() + '\n');
        EXPECT_TRUE(process_.waitForBytesWritten(30000));
    }
    QStringList finish() {
        QStringList boxes;
        for (;;) {
            while (!process_.canReadLine())
                if (!process_.waitForReadyRead(60000)) {
                    ADD_FAILURE() << "no answer: "
                                  << process_.readAllStandardError().toStdString();
                    return boxes;
                }
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line == QLatin1String("done")) return boxes;
            if (line.startsWith("box ")) boxes << line.mid(4);
            if (line.startsWith("sent ")) boxes << line;
        }
    }

private:
    QProcess process_;
};

}  // namespace vesk::test
