// The cells of the return workbook that the program itself reads and writes, by cell group, as
// (row, column) counted from 1. Every other cell belongs to the template's formulas.
#pragma once

#include <QString>

#include "book/Workbook.h"

namespace vesk {

struct Cell {
    int row;
    int col;
};

// Puts and gets on a workbook by named cell.
inline void putText(book::Workbook& book, Cell c, const QString& text) { book.setText(c.row, c.col, text); }
inline void putNumber(book::Workbook& book, Cell c, double n) { book.setNumber(c.row, c.col, n); }
inline void putEntry(book::Workbook& book, Cell c, const QString& e) { book.setEntry(c.row, c.col, e); }
inline QString cellText(const book::Workbook& book, Cell c) { return book.text(c.row, c.col); }
inline double cellNumber(const book::Workbook& book, Cell c) { return book.number(c.row, c.col); }

namespace cells {

// MultiLocFlagCell
inline constexpr Cell BC4{4, 55};

// ClientHeaderCells
inline constexpr Cell C2{2, 3};     // IBTNo
inline constexpr Cell G1{1, 7};     // LocCode
inline constexpr Cell G4{4, 7};     // KOB
inline constexpr Cell B5{5, 2};     // Addr1
inline constexpr Cell B6{6, 2};     // Addr2
inline constexpr Cell B7{7, 2};     // Addr3
inline constexpr Cell F6{6, 6};     // Addr4
inline constexpr Cell F7{7, 6};     // Addr5
inline constexpr Cell G57{57, 7};   // ClientPhone
inline constexpr Cell I65{65, 9};   // ClientName: the key of the open sheet

// ScheduleFlagCells
inline constexpr Cell I55{55, 9};   // ST14Default
inline constexpr Cell I59{59, 9};   // ST4Flag
inline constexpr Cell I61{61, 9};   // StClairMEDFlag
inline constexpr Cell I64{64, 9};   // ST8Default

// RateCodeCell
inline constexpr Cell I62{62, 9};

// PeriodCells
inline constexpr Cell C3{3, 3};       // period label
inline constexpr Cell C4{4, 3};       // due date text
inline constexpr Cell E4{4, 5};       // period code
inline constexpr Cell BM200{200, 65}; // period start YYYYMMDD
inline constexpr Cell BI205{205, 61}; // period end YYYYMMDD

// HR_FLAG and TownFlagCell
inline constexpr Cell HR_FLAG{930, 24};  // X930
inline constexpr Cell X433{433, 24};

// DeductionTextCells
inline constexpr Cell B23{23, 2};
inline constexpr Cell B24{24, 2};

// Worksheet lines the windows select
inline constexpr Cell D9{9, 4};    // TotReceipts
inline constexpr Cell D10{10, 4};  // line a4, locked for the tax-collected method
inline constexpr Cell N63{63, 14}; // method flag: "D" or "T"
inline constexpr Cell E8{8, 5};    // the total general merchandise rate the template computes

// PreparerCells
inline constexpr Cell D58{58, 4};
inline constexpr Cell D59{59, 4};
inline constexpr Cell A74{74, 1};
inline constexpr Cell A75{75, 1};
inline constexpr Cell A76{76, 1};
inline constexpr Cell R337{337, 18};

// TransmittalBlock
inline constexpr Cell C78{78, 3};
inline constexpr Cell C79{79, 3};
inline constexpr Cell C80{80, 3};
inline constexpr Cell C81{81, 3};
inline constexpr Cell C82{82, 3};
inline constexpr Cell E90{90, 5};
inline constexpr Cell E92{92, 5};

// YtdSummaryRow
inline constexpr Cell A125{125, 1};
inline constexpr Cell B125{125, 2};
inline constexpr Cell C125{125, 3};
inline constexpr Cell D125{125, 4};
inline constexpr Cell E125{125, 5};

// AckStatusBlock as the confirmation reprint fills it
inline constexpr Cell B180{180, 2};
inline constexpr Cell F182{182, 6};
inline constexpr Cell F184{184, 6};
inline constexpr Cell F185{185, 6};
inline constexpr Cell F186{186, 6};
inline constexpr Cell F188{188, 6};
inline constexpr Cell F190{190, 6};
inline constexpr Cell F192{192, 6};
inline constexpr Cell F193{193, 6};
inline constexpr Cell F195{195, 6};
inline constexpr Cell F196{196, 6};
inline constexpr Cell F197{197, 6};
inline constexpr Cell F198{198, 6};
inline constexpr Cell F200{200, 6};

}  // namespace cells

// The area the windows show after a load: A1:H54.
inline constexpr book::RangeRef kShownArea{1, 1, 54, 8};
// The print area of the acknowledgement status page.
inline constexpr char kAckStatusPrintArea[] = "$B$180:$H$200";

}  // namespace vesk
