// The return records of the companion e-files (RTN "ST4     ", "ST8     ", "ST14    "). The three share
// one plan: the line head, the period, the name and address lines, the form's lines, and the tail of
// signer, signature code, telephones and preparer. The ST-4 and ST-14 carry the period dates in
// columns 101-116, which the ST-8 leaves blank.
#include <array>

#include "core/Globals.h"
#include "efile/CompanionEFiles.h"
#include "efile/EFileCells.h"
#include "efile/RecordTables.h"
#include "efile/ReturnTail.h"

namespace vesk::efile {

namespace {

using namespace ecells;

// Builds the three return records from compile-time field tables and appends each as one line to
// its form's e-file. A table joins a common head, the address block, the form's own lines and a
// common tail. Some fields name a workbook cell, some hold a fixed literal, and computed ones take
// a value supplied under the field's name. Each public writer passes the values peculiar to its
// form; writeReturnRecord adds the tail and family values, lays out the line and appends it. The
// form's lines start at this column in all three tables, and the tail follows where they end.
constexpr int kFirstLineColumn = 353;

// The form's lines are laid end to end from kFirstLineColumn: their columns are worked out there.
constexpr RecordField amount(const char* name, Cell cell) { return amountField(name, 0, cell); }
constexpr RecordField rate(const char* name, Cell cell) { return rateField(name, 0, cell); }
// The literals passed here are spelled out to the full 13 characters, so the field's content does
// not depend on padding.
constexpr RecordField fixed13(const char* name, const char* literal) { return constant(name, 0, 13, literal); }

// Each field starts where the one before it ends: 59 plus 42 gives 101, and the last, 122 plus 60,
// gives 182, where the address block begins. Changing a width means moving every later start. Both
// choices for the period dates are 8 wide, so the return type stays at column 117 either way.
constexpr std::array<RecordField, 14> returnHead(bool periodDates) {
    return {
        computed("version marker", 1, 13),
        constant("record class", 14, 3, "RTN"),
        computed("record name", 17, 8),
        constant("sequence number", 25, 8, "00000001"),
        computed("form number", 33, 5),
        fromCell("taxpayer ID", 38, 8, BF206),
        constant("blanks", 46, 5, ""),
        fromCell("period end", 51, 8, a1("BW205")),
        constant("blanks", 59, 42, ""),
        periodDates ? fromCell("period start", 101, 8, PeriodCells::kStart) : constant("blanks", 101, 8, ""),
        periodDates ? fromCell("period end", 109, 8, PeriodCells::kEnd) : constant("blanks", 109, 8, ""),
        computed("return type", 117, 2),
        computed("form code", 119, 3),
        constant("blanks", 122, 60, ""),
    };
}

// The tail's start is the first line column plus the summed widths of the lines, so adding or
// removing a line moves the tail by itself. A 13-wide first line, for example, fills columns 353
// to 365 and puts the next at 366.
template <std::size_t N>
constexpr auto returnTable(bool periodDates, const std::array<RecordField, N>& lines) {
    return joinFields(returnHead(periodDates), addressBlockFields(182, "name line"), laidFrom(kFirstLineColumn, lines),
                      returnTailFields(kFirstLineColumn + widthOf(lines)));
}

constexpr char kZeros13[] = "0000000000000";

// The tax rate is the only computed field among these lines, because its source depends on the
// number of sites; WriteST4ReturnRecord supplies it under exactly this name.
constexpr auto kST4Return = returnTable(true, std::array{
    amount("line 1 total MPEA receipts", a1("BT210")),
    amount("line 2 deductions", a1("BT211")),
    fixed13("zeros", kZeros13),
    amount("line 2 deductions once more", a1("BT211")),
    amount("line 3 taxable MPEA receipts", a1("BT213")),
    computed("tax rate", 0, 6, Pad::Zeros),
    amount("line 4 MPEA tax due", a1("BT217")),
    rate("discount rate", a1("BR221")),
    amount("line 5 discount", a1("BT221")),
    amount("line 6 net MPEA tax due", a1("BT223")),
    amount("line 12 excess MPEA tax collected", a1("BX217")),
    amount("line 13 total tax, penalty and interest", a1("BX219")),
    amount("line 14 credit memorandum", a1("BX220")),
    amount("line 15 payment due", a1("BX222")),
});

// The fee and the allowance per tire are literals, not cells, so a changed rate in the workbook
// does not reach the record until these are edited too.
constexpr auto kST8Return = returnTable(false, std::array{
    amount("line 1 tires sold", a1("CC210")),
    amount("line 2 deductible tires", a1("CC211")),
    amount("line 3 tires subject to the fee", a1("CC213")),
    fixed13("fee per tire", "0000000000250"),
    amount("line 4 gross tire fee collected", a1("CC215")),
    fixed13("collection allowance per tire", "0000000000010"),
    amount("line 5 collection allowance", a1("CC217")),
    amount("line 6 net amount due", a1("CC223")),
    amount("line 7 excess tire fee collected", a1("CG211")),
    amount("line 8 total tire fee, penalty and interest", a1("CG213")),
    amount("line 9 credit memorandum", a1("CG215")),
    amount("line 10 payment due", a1("CG217")),
});

// BM163 fills three fields, with zeros between them, so all three carry the same payment. The tax
// rate comes straight from its cell, with no per-site case as in the ST-4.
constexpr auto kST14Return = returnTable(true, std::array{
    amount("line 1 total receipts", a1("BM157")),
    amount("line 2 deductions", a1("BM158")),
    fixed13("zeros", kZeros13),
    amount("line 2 deductions once more", a1("BM158")),
    amount("line 3 taxable receipts", a1("BM159")),
    rate("tax rate", a1("BI160")),
    amount("line 4 tax due", a1("BM160")),
    rate("discount rate", a1("BI161")),
    amount("line 5 discount", a1("BM161")),
    amount("line 6 payment due", a1("BM163")),
    fixed13("zeros", kZeros13),
    amount("line 6 payment due a second time", a1("BM163")),
    fixed13("zeros", kZeros13),
    amount("line 6 payment due a third time", a1("BM163")),
});

// Counts fields, not columns: 14 in the head, 17 in the address block and tail together, and the
// form's own lines. That gives 45 with 14 lines and 43 with the 12 of the ST-8. A line added to or
// dropped from a table stops the build until its count here is changed.
static_assert(kST4Return.size() == 45 && kST8Return.size() == 43 && kST14Return.size() == 45);

// Takes `values` by copy because it adds to them. The keys must be spelled as the field names in
// the table: callers bring the record name, return type and form code, and the marker and form
// number come from the family, so they match the envelope's. The status is that of the append.
Status writeReturnRecord(CompanionForm form, std::span<const RecordField> table, const book::Workbook& book,
                         const QVariant& prepFlag, ComputedValues values) {
    const EFileFamily family = companionFamily(form);
    values.insert(returnTailValues(book, prepFlag));
    values.insert(QStringLiteral("version marker"), family.marker);
    values.insert(QStringLiteral("form number"), family.formNumber);
    return appendRecord(companionEFilePath(form), layRecord(table, &book, values));
}

}  // namespace

// The tables have static storage, so these spans stay valid for the whole run.
std::span<const RecordField> st4ReturnFields() { return kST4Return; }
std::span<const RecordField> st8ReturnFields() { return kST8Return; }
std::span<const RecordField> st14ReturnFields() { return kST14Return; }

// Both globals must agree before the rate is zeroed: a "yes" in gblST4MultiSite with
// gblMultiLocFlag at 0 still takes the rate from BR217. The comparison is case-sensitive, so "Yes"
// also counts as a single rate.
Status WriteST4ReturnRecord(const book::Workbook& book, const QVariant& prepFlag) {
    const Globals& g = gbl();
    // With two or more ST-4 sites the rate travels in each site's ST7 record.
    const bool ratePerSite = g.gblMultiLocFlag != 0 && g.gblST4MultiSite == QLatin1String("yes");
    return writeReturnRecord(CompanionForm::ST4, kST4Return, book, prepFlag,
                             {{QStringLiteral("record name"), QStringLiteral("ST4     ")},
                              {QStringLiteral("return type"), QStringLiteral("02")},
                              {QStringLiteral("form code"), QStringLiteral("028")},
                              {QStringLiteral("tax rate"), ratePerSite ? QStringLiteral("000000")
                                                                       : cellText(book, a1("BR217"))}});
}

Status WriteST8ReturnRecord(const book::Workbook& book, const QVariant& prepFlag) {
    return writeReturnRecord(CompanionForm::ST8, kST8Return, book, prepFlag,
                             {{QStringLiteral("record name"), QStringLiteral("ST8     ")},
                              {QStringLiteral("return type"), QStringLiteral("02")},
                              {QStringLiteral("form code"), QStringLiteral("090")}});
}

// The return type is "03" here, where the ST-4 and ST-8 have "02".
Status WriteST14ReturnRecord(const book::Workbook& book, const QVariant& prepFlag) {
    return writeReturnRecord(CompanionForm::ST14, kST14Return, book, prepFlag,
                             {{QStringLiteral("record name"), QStringLiteral("ST14    ")},
                              {QStringLiteral("return type"), QStringLiteral("03")},
                              {QStringLiteral("form code"), QStringLiteral("077")}});
}

// These overloads look up the PrepFlag at the moment of the call, so the client being filed must
// already be the current record.
Status WriteST4ReturnRecord(const book::Workbook& book) { return WriteST4ReturnRecord(book, currentPrepFlag()); }
Status WriteST8ReturnRecord(const book::Workbook& book) { return WriteST8ReturnRecord(book, currentPrepFlag()); }
Status WriteST14ReturnRecord(const book::Workbook& book) { return WriteST14ReturnRecord(book, currentPrepFlag()); }

}  // namespace vesk::efile
