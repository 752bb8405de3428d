// Data pages: the text pages laid over the form overlays, each a table of lines whose items are
// gaps, columns, cell texts of the open return's print image and the e-filed banner, walked by one
// writer into a Windows ANSI file of CR LF lines in the program folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/Status.h"

namespace vesk {
namespace book {
class Workbook;
}
}  // namespace vesk

namespace vesk::printing {

// One item of a page line.
struct PageItem {
    enum class Kind { Gap, Column, Cell, Text, BannerRule, BannerText, Rate };
    Kind kind;
    int n = 0;                   // Gap: blanks; Column: the column (from 1) the next character falls in
    const char* text = nullptr;  // Cell, Rate: its A1 address on sheet 1; Text: the writer's own text
};

namespace page {
constexpr PageItem gap(int n) { return {PageItem::Kind::Gap, n, nullptr}; }
constexpr PageItem column(int n) { return {PageItem::Kind::Column, n, nullptr}; }
constexpr PageItem cell(const char* a1) { return {PageItem::Kind::Cell, 0, a1}; }
constexpr PageItem text(const char* t) { return {PageItem::Kind::Text, 0, t}; }
// A rate box: the cell's rate digits after a decimal point (".0625"); a text that is no digits (the
// "ST-2" of a multi-site return) stands without the point, a blank in its place.
constexpr PageItem rate(const char* a1) { return {PageItem::Kind::Rate, 0, a1}; }
inline constexpr PageItem kRule{PageItem::Kind::BannerRule, 0, nullptr};
inline constexpr PageItem kBanner{PageItem::Kind::BannerText, 0, nullptr};
}  // namespace page

using PageLine = std::vector<PageItem>;  // an empty line holds CR LF alone
using PageTable = std::vector<PageLine>;

// The banner of an e-filed return and its rule (51 characters each).
inline constexpr const char* kEFiledBanner = "*This return was eFiled. DO NOT file paper return.*";
inline constexpr const char* kBannerRule = "***************************************************";

// Lays the page out from `book`'s shown texts. A column that the line already reaches ends the line
// and starts a new one at that column. The banner and its rule print only when `eFiled`.
QByteArray renderDataPage(const PageTable& table, const book::Workbook& book, bool eFiled);

// True when the state received the form `formType` ("ST-1", "ST-4" ...) of the return in `book` of the
// current client, or may have: the client files electronically (gblFilingType exactly "eFile") and the
// form's e-file marker is pending in the data folder or accepted in the tax year's archive. A form never
// sent, rejected, or whose every transmission failed is not: a paper return of it may still be due.
bool formEFiled(const book::Workbook& book, const QString& formType);

// Writes `fileName` in the program folder anew from `book`, the printed return's workbook; every
// cell is read before the file is replaced. The banner of a page prints when formEFiled holds for
// `bannerForm`, the form the page is of; a page of no form's own (nullptr) prints none.
Status writeDataPage(const book::Workbook& book, const QString& fileName, const PageTable& table,
                     const char* bannerForm = nullptr);

// The form pages' tables and their writers, each reading the workbook it is given. A writer fails
// with the file's error when the page cannot be written.
const PageTable& st1FrontTable();  // ST1Front.LDT, 64 lines
const PageTable& st1BackTable();   // ST1Back.LDT, 64 lines
const PageTable& voucherTable();   // Voucher.LDT, 65 lines
const PageTable& st4Table();       // ST4.LDT, 56 lines
const PageTable& st14Table();      // ST14.LDT, 55 lines
const PageTable& st8Table();       // ST8.LDT, 63 lines

Status WriteST1FrontData(const book::Workbook& book);
Status WriteST1BackData(const book::Workbook& book);
Status WriteVoucherData(const book::Workbook& book);
Status WriteST4Data(const book::Workbook& book);
Status WriteST14Data(const book::Workbook& book);
Status WriteST8Data(const book::Workbook& book);

}  // namespace vesk::printing
