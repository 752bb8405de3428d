// The desk the print tests work on: the real return template in a main window's workbook filled as
// a client load leaves it, a client database with that client, the staged overlays and converter in
// the program folder, and recording stand-ins for message boxes and the shell.
#pragma once

#include <QDir>
#include <QString>
#include <memory>

#include "book/Workbook.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"

namespace vesk::test {

class PrintPickList : public ClientPickList {
public:
    void resetForClients() override { rows.clear(); ++refills; }
    void addClientRows(const QStringList& r) override { rows << r; }
    void replaceClientRow(const QString& name, const QString& row) override { refreshed << name + QLatin1Char('=') + row; }
    QString text() const override { return QString(); }
    void setText(const QString&) override {}
    QStringList rows;
    QStringList refreshed;  // name=row of each client row read again
    int refills = 0;
};

class PrintMainView : public MainView {
public:
    explicit PrintMainView(book::Workbook& shown) : book(shown) {}
    ClientPickList& pickList() override { return list; }
    QObject* window() override { return &owner; }
    void focusWorkbook() override { ++workbookFocus; }
    void focusPickList() override {}
    void fitToScreen() override {}
    void setShownArea(const book::RangeRef&) override {}
    void closeWindow() override {}

    book::Workbook& book;  // the main window's return it shows
    PrintPickList list;
    QObject owner;
    int workbookFocus = 0;
};

// Fills a workbook holding the template with the sample client's header and a few figures, and
// recalculates it.
void fillSampleReturn(book::Workbook& book);

// Leaves the e-file markers of `forms` ("ST-1", "ST-4" ...) of `clientName`'s return of IBT number
// 1234-5678 for the quarter ending March 31, 2021 as a transmission the state received leaves them:
// pending in the data folder (gblDataPath), or once accepted in the tax year's archive folder.
void keepEFileMarkers(const QString& clientName, std::initializer_list<const char*> forms, bool accepted = false);

struct PrintDesk {
    // `filingType` and `typeOfPmt` of the open client "Acme Foods".
    PrintDesk(const QString& filingType = "eFile", const QString& typeOfPmt = "Check");
    ~PrintDesk();

    QString programFile(const QString& name) const { return folder.file("program/" + name); }
    QString pdfFolder() const { return folder.file("home/VeskTaxPDF"); }

    TestFolder folder;
    ScriptedMessageBoxes boxes;
    RecordingShell shell;
    FixedClockScope clock{QDateTime(QDate(2021, 4, 12), QTime(9, 0))};
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<dao::Recordset> rsClient, rsClientList;
    OpenReturns returns;
    PrintMainView view{returns.main().book()};
};

}  // namespace vesk::test
