// The status page printed without the print dialog, on a private print server: it reaches the default
// printer, and a printer that takes no jobs is a failure that names it.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include "book/Workbook.h"
#include "efile/windows/EFileWiring.h"
#include "support/CupsServer.h"

namespace vesk {
namespace {

// Makes the private server's queue refuse every new job, as a printer paused by its administrator does.
bool rejectJobs(const char* queue) {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_REJECT_JOBS);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

TEST(StatusPagePrint, GoesToTheDefaultPrinterAndAPrinterThatTakesNoJobsIsTold) {
    test::CupsServer cups;
    QString why;
    if (!cups.start(why)) GTEST_SKIP() << why.toStdString();
    book::Workbook page;
    page.setText(180, 2, QStringLiteral("Electronically Filed IL ST-1/ST-2 Final Status"));
    page.setText(192, 6, QStringLiteral("Accepted"));
    page.setPrintArea(QStringLiteral("$B$180:$H$200"));

    const Status printed = printStatusPage(page, false);
    EXPECT_TRUE(printed) << printed.message().toStdString();
    const QList<QByteArray> jobs = cups.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].startsWith("%PDF-")) << jobs[0].left(16).toStdString();

    ASSERT_TRUE(rejectJobs(test::CupsServer::kQueue)) << cupsLastErrorString();
    const Status refused = printStatusPage(page, false);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message().startsWith(QStringLiteral("the printer vesk_raw did not take it ("))) << refused.message().toStdString();
    EXPECT_EQ(cups.jobs().size(), 1);
}

}  // namespace
}  // namespace vesk
