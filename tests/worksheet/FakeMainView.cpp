// The procedure tests' main window, template and client database.
#include "FakeMainView.h"

#include <QDir>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "platform/Paths.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/WorksheetHooks.h"
#include "worksheet/WorksheetState.h"

namespace vesk::test {

// Builds the desk that the procedure tests run at. The constructor sets the global paths and
// preparer values, creates a database with two clients, registers the view and the client handles,
// and reads a small template into the view's workbook. Picking a client then runs the program's
// own load on that state, and the destructor takes the registrations back.
void writeTestTemplate(const QString& path) {
    book::Workbook t;
    t.setSheetName("prog");
    // Looks at the third character of I62: a code such as XRTCW.X has T there and gives T, and
    // only a D gives D.
    t.setFormula(MethodFlagCell.row, MethodFlagCell.col, "IF(MID(I62,3,1)=\"D\",\"D\",\"T\")");
    t.setText(DeductionTextCells::kAttachedSchedules.row, DeductionTextCells::kAttachedSchedules.col, "Other (template)");
    t.setNumber(HR_FLAG.row, HR_FLAG.col, 0);
    t.setNumber(PreparerCells::kChoice.row, PreparerCells::kChoice.col, 1);
    t.setFormula(YtdSummaryRow::kPeriod.row, YtdSummaryRow::kPeriod.col, "C3");
    t.setFormula(YtdSummaryRow::kTotReceipts.row, YtdSummaryRow::kTotReceipts.col, "D9");
    t.setFormula(AckStatusBlock::kLines[10].row, AckStatusBlock::kLines[10].col, "F177*1");
    t.defineName("TotReceipts", "$D$9");
    t.setModified(false);
    ASSERT_TRUE(t.write(path));
}

DeskFixture::DeskFixture() {
    Globals& g = gbl();
    g.gblDataPath = folder.file("data/");
    QDir().mkpath(g.gblDataPath);
    setTaxYearValues();
    QDir().mkpath(g.gblArchiveYearPath);
    g.gblPrepOnForms = "PrepDate";
    g.gblPrep1 = "Pat Preparer";
    g.gblPrep2 = "Tax Shop";
    g.gblProForma = 1;
    g.gblPrintMethod = "PCL";

    db = makeClientDatabase(g.gblDataPath + "vesk_il.cdb");
    addClient(*db, sampleClient("Acme"));
    addClient(*db, sampleClient("A/B Foods, Inc.", {{"MoQtrYrPayer", "Qtr"}, {"FilingType", "Paper"},
                                                    {"TypeOfPmt", "Check"}, {"GenRateX", "XRTCW.X"},
                                                    {"OtherDed1", "  Bottle deposits "}, {"OtherDed2", "Rentals "}}));
    rsClient = db->openTable("Client");
    rsClientList = db->openDynaset("SELECT ClientName, IBTNo, MoQtrYrPayer, DateOfCurrentRet FROM ClientList");
    // The handles are read from the fixture at each request, so the source must be removed before
    // the fixture dies.
    setClientHandlesSource([this] { return ClientHandles{db.get(), rsClient.get(), rsClientList.get()}; });
    unpickClient();
    setMainView(&view);
    writeTestTemplate(folder.file("program/Prog.vts"));
    EXPECT_TRUE(view.book.read(folder.file("program/Prog.vts")));
}

DeskFixture::~DeskFixture() {
    setMainView(nullptr);
    setClientHandlesSource({});
    // Hooks set by a test may capture its locals by reference, so none may outlast it.
    worksheetHooks() = WorksheetHooks();
}

void DeskFixture::pick(const QString& name) {
    // The name goes in first, because ClientPicked is given no name and has to find it through the
    // view.
    view.list.setText(name);
    ClientPicked(view, returns);
}

}  // namespace vesk::test
