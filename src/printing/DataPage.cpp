// The data page writer: one walk over a page table, reading the workbook it is given.
#include "printing/DataPage.h"

#include <algorithm>

#include "book/Workbook.h"
#include "core/EFileMarkers.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "platform/AnsiText.h"
#include "platform/Paths.h"
#include "worksheet/MainView.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/PeriodCells.h"

namespace vesk::printing {
// Turns a table of page items and a workbook's cell texts into the bytes of a printed page and
// writes them to a file. writeDataPage first has formEFiled decide whether the banner applies,
// then renders the whole page in memory, and only then touches the file. Rendering builds one line
// at a time and converts it to ANSI when it ends, so columns are counted in characters of the
// unconverted text.
QByteArray renderDataPage(const PageTable& table, const book::Workbook& book, bool eFiled) {
    QByteArray out;
    for (const PageLine& items : table) {
        QString line;
        for (const PageItem& item : items) {
            switch (item.kind) {
            case PageItem::Kind::Gap:
                line += QString(item.n, ' ');
                break;
            case PageItem::Kind::Column:
                // Columns count from 1, so the line may hold at most n - 1 characters. For column
                // 10, a line of 4 gets 5 blanks; one of 10 is written out and a new line starts
                // with 9 blanks.
                if (line.size() >= item.n) {
                    out += toAnsi(line) + "\r\n";
                    line.clear();
                }
                line += QString(item.n - 1 - line.size(), ' ');
                break;
            case PageItem::Kind::Cell:
                line += book.text(QString::fromLatin1(item.text));
                break;
            case PageItem::Kind::Rate: {
                const QString digits = book.text(QString::fromLatin1(item.text));
                // all_of is true for an empty text, so emptiness is tested separately; an empty
                // cell then gives a single blank and no lone point.
                const bool isRate = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(),
                                                                     [](QChar c) { return c.isDigit(); });
                line += (isRate ? QStringLiteral(".") : QStringLiteral(" ")) + digits;
                break;
            }
            case PageItem::Kind::Text:
                line += QString::fromLatin1(item.text);
                break;
            case PageItem::Kind::BannerRule:
                // Without the banner the item adds nothing, but its line is still written, so the
                // lines below keep their place on the form.
                if (eFiled) line += QString::fromLatin1(kBannerRule);
                break;
            case PageItem::Kind::BannerText:
                if (eFiled) line += QString::fromLatin1(kEFiledBanner);
                break;
            }
        }
        out += toAnsi(line) + "\r\n";
    }
    return out;
}

bool formEFiled(const book::Workbook& book, const QString& formType) {
    if (gbl().gblFilingType != "eFile") return false;
    constexpr Cell kTaxpayerId = a1("BF206");  // the IBT number as the e-file carries it
    // With no recordset or no current record, the client name comes from the globals instead.
    const dao::Recordset* rsClient = clientHandles().rsClient;
    const QString clientName = rsClient && rsClient->hasCurrent() ? rsClient->value("ClientName").toString()
                                                                  : gbl().gblClientName;
    // The marker is looked up by client name, taxpayer number, period end and form together, so
    // each form of a return is judged separately.
    const QString marker =
        efile::pendingMarkerName(clientName, cellText(book, kTaxpayerId), cellText(book, PeriodCells::kEnd), formType);
    return efile::formMarkerOf(marker) != efile::FormMarker::None;
}

Status writeDataPage(const book::Workbook& book, const QString& fileName, const PageTable& table, const char* bannerForm) {
    const bool eFiled = bannerForm && formEFiled(book, QString::fromLatin1(bannerForm));
    const QByteArray bytes = renderDataPage(table, book, eFiled);
    return writeFileAtomic(programFile(fileName), bytes);
}

}  // namespace vesk::printing
