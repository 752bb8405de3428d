// The ST-2 pages: the site slots of the page image, the data page ST2.LDT and the print of every page.
#include "printing/ST2Page.h"

#include <array>
#include <deque>
#include <string>

#include "book/CellRef.h"
#include "book/Workbook.h"
#include "clients/SiteRecord.h"
#include "core/SmallRoutines.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "platform/AnsiText.h"
#include "platform/Paths.h"
#include "printing/PrintJobs.h"
#include "platform/IgnoreFailure.h"

namespace vesk::printing {
namespace {

// One cell of a slot: its column and its row below the slot's first row.
struct SlotCell {
    const char* field;
    const char* column;
    int rowOffset;
    bool amount;
};

// In the order the cells are written.
constexpr std::array kSlotCells{
    SlotCell{"LocCode", "AK", 0, false},   SlotCell{"HR", "AL", 1, false},
    SlotCell{"Addr1", "AK", 1, false},     SlotCell{"Addr2", "AK", 2, false},
    SlotCell{"Addr3", "AK", 3, false},     SlotCell{"Addr4", "AK", 4, false},
    SlotCell{"ST1_4a", "AE", 1, true},     SlotCell{"Gen_Rate", "AP", 1, false},
    SlotCell{"ST1_4b", "AI", 1, true},     SlotCell{"ST1_5a", "AE", 3, true},
    SlotCell{"Food_Rate", "AP", 3, false}, SlotCell{"ST1_5b", "AI", 3, true},
    SlotCell{"ST1_8a", "AE", 5, true},     SlotCell{"ST1_8b", "AI", 5, true},
};

// The location line's place: columns 3 to 36, the home-rule mark at column 38.
constexpr int kST2LocationWidth = 34;

book::CellRef slotCell(int slot, const SlotCell& c) {
    return {st2SlotRow(slot) + c.rowOffset, book::columnNumber(QString::fromLatin1(c.column))};
}

// A stored rate or flag comes back as the text it was saved as; the number fields of an older layout
// hold a rate's digits as a number (four digits again) and the home-rule flag as 1 or 0.
QString slotText(const QVariant& v, const char* field) {
    const QVariant value = NzValue(v, QString());
    const bool number = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
    if (number && qstrcmp(field, "HR") == 0) return value.toDouble() > 0 ? QStringLiteral("HR") : QStringLiteral("  ");
    if (number && (qstrcmp(field, "Gen_Rate") == 0 || qstrcmp(field, "Food_Rate") == 0))
        return QString::number(qint64(value.toDouble())).rightJustified(4, QLatin1Char('0'));
    return value.toString();
}

// The cell names the page table points at live as long as the program.
const char* keep(const QString& a1) {
    static std::deque<std::string> names;
    names.push_back(a1.toStdString());
    return names.back().c_str();
}
const char* at(const char* column, int row) { return keep(QString::fromLatin1(column) + QString::number(row)); }

PageTable buildST2Table() {
    using namespace page;
    PageTable t;
    t.push_back({cell("AJ1")});
    for (int i = 0; i < 6; ++i) t.push_back({});
    t.push_back({column(11), cell("AK7"), column(37), cell("AN7")});
    for (int i = 0; i < 4; ++i) t.push_back({});
    for (int slot = 1; slot <= kST2SitesPerPage; ++slot) {
        const int r = st2SlotRow(slot);
        t.push_back({gap(2), cell(at("AK", r)), column(38), cell(at("AL", r + 1)), column(44), cell(at("AN", r + 1)),
                     gap(3), cell(at("AP", r + 1)), gap(3), cell(at("AR", r + 1))});
        t.push_back({gap(2), cell(at("AK", r + 1))});
        t.push_back({gap(2), cell(at("AK", r + 2)), column(44), cell(at("AN", r + 3)), gap(3), cell(at("AP", r + 3)),
                     gap(3), cell(at("AR", r + 3))});
        t.push_back({gap(2), cell(at("AK", r + 3))});
        t.push_back({gap(2), cell(at("AK", r + 4)), column(44), cell(at("AN", r + 5)), gap(10), cell(at("AR", r + 5))});
        for (int i = 0; i < 3; ++i) t.push_back({});
    }
    t.push_back({column(44), cell("AN49"), gap(10), cell("AR49")});
    t.push_back({});
    t.push_back({column(44), cell("AN51"), gap(10), cell("AR51")});
    t.push_back({});
    t.push_back({column(44), cell("AN53"), gap(10), cell("AR53")});
    for (int i = 0; i < 6; ++i) t.push_back({});
    t.push_back({cell("AJ58")});
    return t;
}

// Before the first row: no site is current, as every walk of the sites leaves them.
void beforeFirst(dao::Recordset& rs) {
    ignoreFailure<dao::DaoError>("an empty recordset has no row to stand before; it has no current row either way", [&] {
        rs.moveFirst();
        rs.movePrevious();
    });
}

Status writePage(const book::Workbook& home, PdfJob& pdfJob, bool toPrinter) {
    if (Status s = WriteST2LayoutData(home); !s) return s;
    if (toPrinter) {
        if (Status s = addPageToPrinterJob(kST2Page.printerOverlay, kST2Page.dataPage, kReturnJob); !s) return s;
    }
    return pdfJob.addPage(programFile(kST2Page.pdfOverlay), programFile(kST2Page.dataPage));
}

}  // namespace

void fillST2Slot(book::Workbook& home, int slot, const dao::Recordset& site) {
    for (const SlotCell& c : kSlotCells) {
        const book::CellRef at = slotCell(slot, c);
        const QVariant v = site.value(QString::fromLatin1(c.field));
        if (c.amount) {
            home.setNumber(at.row, at.col, NzValue(v, 0).toDouble());
            continue;
        }
        QString text = slotText(v, c.field);
        // A longer address line (stored before site setup held it to the page, or imported) would
        // push its line's amounts, and every later site, off the form's rows.
        if (qstrncmp(c.field, "Addr", 4) == 0) text.truncate(clients::kSiteAddressWidth);
        // So would a location whose town has a long name: the page holds what the site window reads
        // back of it (the codes and 19 characters of the town), a blank before the home-rule mark.
        if (qstrcmp(c.field, "LocCode") == 0) text.truncate(kST2LocationWidth);
        home.setText(at.row, at.col, text);
    }
}

void clearST2Slot(book::Workbook& home, int slot) {
    for (const SlotCell& c : kSlotCells) {
        const book::CellRef at = slotCell(slot, c);
        if (c.amount)
            home.setNumber(at.row, at.col, 0);
        else
            home.setText(at.row, at.col, QString());
    }
}

void clearST2Slots(book::Workbook& home) {
    for (int slot = 1; slot <= kST2SitesPerPage; ++slot) clearST2Slot(home, slot);
}

const PageTable& st2Table() {
    static const PageTable table = buildST2Table();
    return table;
}

Status WriteST2LayoutData(const book::Workbook& home) {
    // The ST-2 page carries no e-filed banner.
    const QByteArray bytes = renderDataPage(st2Table(), home, false);
    return writeFileAtomic(programFile(kST2Page.dataPage), bytes);
}

Status PrintST2Pages(book::Workbook& home, dao::Recordset& sites, PdfJob& pdfJob, bool toPrinter) {
    if (sites.bof() && sites.eof()) return Status::error(QStringLiteral("ST-2 Client has no sites."));
    Status result = Status::ok();
    try {
        sites.moveFirst();
        while (!sites.eof() && result) {
            clearST2Slots(home);
            for (int slot = 1; slot <= kST2SitesPerPage && !sites.eof(); ++slot) {
                fillST2Slot(home, slot, sites);
                sites.moveNext();
            }
            home.recalc();
            result = writePage(home, pdfJob, toPrinter);
        }
    } catch (const dao::DaoError& e) {
        result = Status::error(e.description());
    }
    beforeFirst(sites);
    return result;
}

}  // namespace vesk::printing
