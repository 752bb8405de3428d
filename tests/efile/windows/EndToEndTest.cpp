// End to end on loopback: a return's four e-files sent through the real transmitter to the gateway
// playing the state, the pending markers, a scripted batch of acknowledgements fetched and
// processed, the status pages printed to PDF and read back, the reply archived, and a second
// Get Ack's that finds nothing new.
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <gtest/gtest.h>

#include "../EFileDesk.h"
#include "book/view/BookView.h"
#include "core/Globals.h"
#include "efile/AckCycle.h"
#include "efile/AckProcessing.h"
#include "efile/ST1EFile.h"
#include "efile/Transmission.h"
#include "platform/AnsiText.h"
#include "platform/Paths.h"

namespace vesk::test {
namespace {

using efile::EFileForm;

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

class EndToEnd : public EFileDesk {
protected:
    void SetUp() override {
        EFileDesk::SetUp();
        if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) GTEST_SKIP() << "poppler-utils is not installed";
        // The status pages go to PDF files, one a page, as a printer would get them.
        efile::ackHooks().printStatusPage = [this](book::Workbook& wb, bool) {
            const QString path = folder.file(QStringLiteral("status-%1.pdf").arg(pdfs.size() + 1));
            {
                QPdfWriter pdf(path);
                book::BookView view;
                view.attach(&wb, true);
                EXPECT_TRUE(view.printRange(&pdf, *wb.printArea()));
            }
            pdfs << path;
            return Status::ok();
        };
    }
    // The return of the desk's client, written by the ST-1 writers from the template.
    QByteArray writeST1() {
        book.setText(2, 3, "1234-5678");
        book.setText(5, 2, kDeskClient);
        book.setText(3, 3, "JUN 1 - JUN 30, 2021");
        book.setText(4, 5, "0621");
        book.setText(200, 65, "20210601");  // BM200, the period start
        book.setText(205, 61, "20210630");  // BI205, the period end
        book.setEntry(9, 4, "10650");
        book.recalc();
        EXPECT_TRUE(efile::WriteST1FileHeader(book));
        EXPECT_TRUE(efile::WriteST1ReturnHeader(book));
        EXPECT_TRUE(efile::WriteST1ReturnRecord(book, QVariant()));
        EXPECT_TRUE(efile::WriteST1BRecord(book));
        EXPECT_TRUE(efile::WriteST1PSTRecords(book));
        EXPECT_TRUE(efile::WriteST1TransmissionTrailer(book));
        EXPECT_TRUE(efile::WriteST1FileTrailer());
        QFile f(QDir(fixedPaths().eFileWorkFolder).filePath("STeFile.TXT"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList pdfs;
};

TEST_F(EndToEnd, FourFormsFiledThenAcknowledged) {
    const QString marker = QStringLiteral("Corner Market 12345678 20210630 %1.efr");
    QList<QByteArray> written{writeST1()};
    for (const char* form : {"ST-4", "ST-8", "ST-14"}) {
        written << sampleEFile(form);
        writeWorkFile(form, written.last());
    }
    ASSERT_FALSE(written[0].isEmpty());
    for (EFileForm form : {EFileForm::ST1, EFileForm::ST4, EFileForm::ST8, EFileForm::ST14})
        efile::TransmitEFile(book, form);

    // The gateway received the four files as written; four markers; the work folder empty.
    const std::vector<std::string> received = gateway.receivedEFiles(kDeskEtin);
    ASSERT_EQ(received.size(), 4u);
    const char* forms[] = {"ST-1", "ST-4", "ST-8", "ST-14"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(received[size_t(i)], written[i].toStdString()) << forms[i];
        EXPECT_EQ(filesIn("data").value(marker.arg(forms[i])), written[i]) << forms[i];
    }
    EXPECT_EQ(QDir(fixedPaths().eFileWorkFolder).entryList(QDir::Files), QStringList());

    // The state's answers: ST-1 accepted with its debit confirmed, ST-4 accepted with errors, ST-8
    // rejected, ST-14 not yet acknowledged.
    ScriptedAck st1{"ST-1", 'A', "CONF0000000001"};
    st1.debitConfirmation = "PAY00000000001";
    gateway.scriptAcks(kDeskEtin, {st1, {"ST-4", 'E', "CONF0000000004", "E00123"}, {"ST-8", 'R', "", "R00456"}});
    book::Workbook statusBook;  // the main window's workbook
    const qsizetype before = host.shown().size();
    efile::RunAcknowledgementCycle(statusBook);

    const QString archive = "data/Archived Returns/2021 Returns";
    const QMap<QString, QByteArray> archived = filesIn(archive);
    const QMap<QString, QByteArray> data = filesIn("data");
    EXPECT_EQ(archived.value(marker.arg("ST-1")), written[0]);
    EXPECT_EQ(archived.value(marker.arg("ST-4")), written[1]);
    EXPECT_EQ(data.value(marker.arg("ST-8") + "REJECTED"), written[2]);
    EXPECT_EQ(data.value(marker.arg("ST-14")), written[3]);
    for (const char* form : {"ST-1", "ST-4", "ST-8"})
        EXPECT_TRUE(archived.contains(QStringLiteral("Corner Market 12345678 20210630 %1.cfm").arg(form))) << form;
    EXPECT_EQ(dateOfCurrentRet(kDeskClient), "06/30/2021");
    // The reply as the gateway sent it, archived.
    QByteArray batch;
    for (auto it = archived.begin(); it != archived.end(); ++it)
        if (it.key().endsWith(".ack") && !it.value().isEmpty()) batch = it.value();
    EXPECT_TRUE(batch.startsWith("***ST1V3.0***FHD"));
    EXPECT_EQ(batch.count("THD"), 3);

    // Three status pages, read back from their PDFs.
    ASSERT_EQ(pdfs.size(), 3);
    const QString first = pdfText(pdfs[0]);
    for (const char* text : {"Electronically Filed IL ST-1/ST-2 Final Status", "Corner Market", "1234-5678",
                             "06/30/2021", "Accepted", "CONF0000000001", "PAY00000000001"})
        EXPECT_TRUE(first.contains(QLatin1String(text))) << text << "\n" << first.toStdString();
    EXPECT_TRUE(pdfText(pdfs[1]).contains("Accepted with Errors")) << pdfText(pdfs[1]).toStdString();
    EXPECT_TRUE(pdfText(pdfs[1]).contains("RTN E00123"));
    EXPECT_TRUE(pdfText(pdfs[2]).contains("*** Rejected ***"));
    EXPECT_EQ(host.shownNames().mid(before), QStringList({"frm_eFileWaiting2", "frm_eFileGetAcksFailed"}));

    // Get Ack's again: nothing new. After its wait, the finished window; nothing changed.
    const qsizetype again = host.shown().size();
    efile::RunAcknowledgementCycle(statusBook);
    EXPECT_EQ(host.shownNames().mid(again), QStringList({"frm_eFileWaiting2", "frm_eFileGetAcksFailed"}));
    EXPECT_EQ(filesIn(archive), archived);
    EXPECT_EQ(filesIn("data"), data);
    EXPECT_EQ(pdfs.size(), 3);
}

}  // namespace
}  // namespace vesk::test
