// The data page writer: one walk over a page table, the return's workbook chosen by the open client.
#include "printing/DataPage.h"

#include "book/Workbook.h"
#include "core/Globals.h"
#include "platform/AnsiText.h"
#include "platform/Paths.h"
#include "worksheet/MainView.h"
#include "platform/ModuleState.h"

namespace vesk::printing {
namespace {

std::function<book::Workbook*()>& st2HomeSource() {
    static std::function<book::Workbook*()> source;
    return source;
}

[[maybe_unused]] const bool kResetRegistered = registerStateReset([] { st2HomeSource() = {}; });

}  // namespace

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
                if (line.size() >= item.n) {
                    out += toAnsi(line) + "\r\n";
                    line.clear();
                }
                line += QString(item.n - 1 - line.size(), ' ');
                break;
            case PageItem::Kind::Cell:
                line += book.text(QString::fromLatin1(item.text));
                break;
            case PageItem::Kind::Text:
                line += QString::fromLatin1(item.text);
                break;
            case PageItem::Kind::BannerRule:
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

book::Workbook* printedReturnBook() {
    if (gbl().gblMultiLocFlag != 0) return st2HomeBook();
    MainView* view = mainView();
    return view ? &view->returnBook() : nullptr;
}

void setST2HomeBookSource(std::function<book::Workbook*()> source) { st2HomeSource() = std::move(source); }

book::Workbook* st2HomeBook() { return st2HomeSource() ? st2HomeSource()() : nullptr; }

Status writeDataPage(const QString& fileName, const PageTable& table) {
    const book::Workbook* book = printedReturnBook();
    if (!book) return Status::error("No return is open to print " + fileName);
    const QByteArray bytes = renderDataPage(table, *book, gbl().gblFilingType == "eFile");
    return writeFileAtomic(programFile(fileName), bytes);
}

}  // namespace vesk::printing
