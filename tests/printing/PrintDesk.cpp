// The print tests' desk: template, client, overlays and converter in a test folder.
#include "printing/PrintDesk.h"

#include <QFile>
#include <gtest/gtest.h>

#include "support/ClientDatabase.h"
#include "clients/ClientRecord.h"
#include "core/Globals.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/WorksheetHooks.h"
#include "support/StagedFiles.h"

namespace vesk::test {

namespace {

// The figures of the sample quarter, as the preparer types them.
void fillSampleFigures(book::Workbook& book) {
    book.setNumber(8, 4, 250);                     // D8 liquor purchases
    book.setNumber(9, 4, 123456.78);               // D9 total receipts
    book.setNumber(11, 4, 1500);                   // D11 interstate
    book.setNumber(31, 6, 800);                    // F31 purchases at 6.25%
    book.recalc();
}

// The sample client: a Chicago grocer (location 016-0001-1, rate code XRDCH.X: 10.25 %) filing quarterly.
QVariantMap acmeFoods(const QString& filingType, const QString& typeOfPmt) {
    return sampleClient("Acme Foods", {{"FilingType", filingType}, {"TypeOfPmt", typeOfPmt}, {"IBTNo", "1234-5678"},
                                       {"Addr1", "ACME FOODS"}, {"Addr2", "12 MAIN ST"}, {"Addr3", "CHICAGO IL 60601"},
                                       {"Addr4", "SUITE 4"}, {"Addr5", ""}, {"ClientPhone", "(312) 555-0100"},
                                       {"LocCode", "016-0001-1"}, {"GenRateX", "XRDCH.X"}, {"MoQtrYrPayer", "Qtr"},
                                       {"ServiceDed", "Repairs of customer appliances and machines"}});
}

}  // namespace

void fillSampleReturn(book::Workbook& book) {
    book.setText(2, 3, "1234-5678");               // C2
    book.setText(3, 3, "JAN 1 - MAR 31, 2021");    // C3
    book.setText(4, 3, "APR 20, 2021");            // C4
    book.setText(4, 5, "0321");                    // E4
    book.setText(1, 7, "016-0001-1");              // G1
    book.setText(62, 9, "XRDCH.X");                // I62
    book.setText(5, 2, "ACME FOODS");              // B5
    book.setText(6, 2, "12 MAIN ST");              // B6
    book.setText(7, 2, "CHICAGO IL 60601");        // B7
    book.setText(6, 6, "SUITE 4");                 // F6
    book.setText(57, 7, "(312) 555-0100");         // G57
    book.setText(58, 4, "PAT PREPARER");           // D58
    book.setText(59, 4, "TAX SHOP");               // D59
    book.setText(23, 2, "Repairs of customer appliances and machines"); // B23
    fillSampleFigures(book);
}

void keepEFileMarkers(const QString& clientName, std::initializer_list<const char*> forms, bool accepted) {
    const QString folder = accepted ? gbl().gblArchiveYearPath + "/" : gbl().gblDataPath;
    QDir().mkpath(folder);
    for (const char* form : forms) {
        QFile marker(folder + clientName + " 12345678 20210331 " + form + ".efr");
        EXPECT_TRUE(marker.open(QIODevice::WriteOnly)) << marker.fileName().toStdString();
        marker.write("FHD sent e-file\r\n");
    }
}

PrintDesk::PrintDesk(const QString& filingType, const QString& typeOfPmt) {
    Globals& g = gbl();
    g.gblDataPath = folder.file("data/");
    QDir().mkpath(g.gblDataPath + "Archived Returns");
    setTaxYearValues();
    QDir().mkpath(pdfFolder());
    g.gblFilingType = filingType;
    g.gblTypeOfPmt = typeOfPmt;
    g.gblPrintMethod = "PCL";
    g.gblCopies = 1;
    g.gblPeriodCode = "0321";

    for (const QString& name : QDir(stagedFile(QString())).entryList({"*.pcl", "*.PCL"}, QDir::Files)) {
        EXPECT_TRUE(QFile::link(stagedFile(name), programFile(name))) << name.toStdString();
    }
    EXPECT_TRUE(QFile::link(stagedFile("pcltopdf"), programFile("pcltopdf")));

    db = makeClientDatabase(g.gblDataPath + "vesk_il.cdb");
    addClient(*db, acmeFoods(filingType, typeOfPmt));
    rsClient = db->openTable("Client");
    rsClient->moveFirst();
    rsClientList = db->openDynaset("SELECT ClientName, IBTNo, MoQtrYrPayer, DateOfCurrentRet FROM ClientList");
    setClientHandlesSource([this] { return ClientHandles{db.get(), rsClient.get(), rsClientList.get()}; });
    setMainView(&view);
    EXPECT_TRUE(view.book.read(stagedFile("Prog.vts")));
    // The return as the client load leaves it (header, rate code, period of the clock's today), then the figures.
    g.gblPrep1 = "PAT PREPARER";
    g.gblPrep2 = "TAX SHOP";
    g.gblPrepOnForms = "PrepDate";  // the settings' default
    loadSingleSiteClient(view.book, *rsClient, DataFolderKey(*db));
    fillSampleFigures(view.book);
}

PrintDesk::~PrintDesk() {
    setMainView(nullptr);
    setClientHandlesSource({});
    worksheetHooks() = WorksheetHooks();
}

}  // namespace vesk::test
