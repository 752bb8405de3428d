// The debit payment record (FRM "DBT     ") of each e-file of a return paid by debit: the taxpayer and
// period, the amount debited with that form, the client's bank account and the settlement date.
#include <array>

#include "book/NumberFormat.h"
#include "core/Globals.h"
#include "efile/CompanionEFiles.h"
#include "efile/EFileCells.h"
#include "efile/RecordTables.h"
#include "efile/ST1EFile.h"
#include "worksheet/LiabilityPeriod.h"

namespace vesk::efile {

namespace {

using namespace ecells;

// Each entry gives a label, a start column and a width, and a field starts where the one before it
// ends: 1 + 13 = 14, 14 + 3 = 17. The last starts at 252 and is 8 wide, so the record ends at
// column 259. Changing a width moves the starts of the fields after it. The computed labels are
// repeated in writeDebitRecord, and both spellings must agree.
constexpr std::array kDebit{
    computed("version marker", 1, 13),
    constant("record class", 14, 3, "FRM"),
    constant("record name", 17, 8, "DBT     "),
    computed("sequence number", 25, 8),
    computed("form number", 33, 5),
    fromCell("taxpayer ID", 38, 8, BF206),
    constant("blanks", 46, 5, ""),
    fromCell("period end", 51, 8, PeriodCells::kEnd),
    fromCell("taxpayer ID of the payment", 59, 8, BF206),
    computed("tax type code", 67, 5),
    fromCell("tax period of the payment", 72, 8, PeriodCells::kEnd),
    computed("debit amount", 80, 10, Pad::Zeros),
    computed("bank routing number", 90, 9),
    computed("bank account number", 99, 17),
    computed("account type", 116, 1),
    computed("bank account name", 117, 45),
    constant("blanks", 162, 25, ""),
    constant("blanks", 187, 20, ""),
    constant("blanks", 207, 35, ""),
    constant("zeros", 242, 10, "0000000000"),
    computed("settlement date", 252, 8),
};

// What differs from form to form. The amount is kept as a cell and read when the record is
// written; the other parts arrive as finished text.
struct DebitSource {
    QString marker, sequence, formNumber, taxType;
    Cell amountText;
    QString path;
};

// The bank details and settlement date come from the globals, so the forms of one return debit the
// same account on the same day as long as the globals stay unchanged between calls.
Status writeDebitRecord(const DebitSource& d, const book::Workbook& book) {
    const Globals& g = gbl();
    const ComputedValues values{
        {QStringLiteral("version marker"), d.marker},
        {QStringLiteral("sequence number"), d.sequence},
        {QStringLiteral("form number"), d.formNumber},
        {QStringLiteral("tax type code"), d.taxType},
        {QStringLiteral("debit amount"), cellText(book, d.amountText)},
        {QStringLiteral("bank routing number"), g.gblBankRoutingNum},
        {QStringLiteral("bank account number"), g.gblBankAcctNum},
        {QStringLiteral("account type"), g.gblBankAcctType},
        {QStringLiteral("bank account name"), g.gblBankAcctName},
        {QStringLiteral("settlement date"), settlementDateDigits(g.gblDebitDate)},
    };
    return appendRecord(d.path, layRecord(kDebit, &book, values));
}

}  // namespace

std::span<const RecordField> debitFields() { return kDebit; }

// Gives an empty string when the text is no date; "OCT 20, 2021" gives "20211020", the eight
// columns of the field.
QString settlementDateDigits(const QString& dateText) {
    // The debit window's date, or the due date as the period texts write it ("OCT 20, 2021").
    const std::optional<QDate> d = dueDateOf(dateText);
    if (!d) return {};
    return d->toString(QStringLiteral("yyyyMMdd"));
}

Status WriteST1DebitRecord(const book::Workbook& book) {
    return writeDebitRecord({cellText(book, BI200), cellText(book, BI203), gbl().gblST1FormNo, QStringLiteral("0411 "),
                             a1("BM241"), stEFilePath()},
                            book);
}

Status WriteCompanionDebitRecord(CompanionForm form, const book::Workbook& book) {
    const EFileFamily family = companionFamily(form);
    // Each code is five characters, padded with blanks where shorter, to fill columns 67 to 71. A
    // form other than ST4 or ST8 takes the last branch, here and for the amount cell below, so a
    // further form needs its own case in both.
    const QString taxType = form == CompanionForm::ST4   ? QStringLiteral("04230")
                            : form == CompanionForm::ST8 ? QStringLiteral("12008")
                                                         : QStringLiteral("076  ");
    const Cell amountText = form == CompanionForm::ST4 ? a1("BX223") : form == CompanionForm::ST8 ? a1("CG219") : a1("BM166");
    return writeDebitRecord({family.marker, QStringLiteral("00000001"), family.formNumber, taxType, amountText,
                             companionEFilePath(form)},
                            book);
}

}  // namespace vesk::efile
