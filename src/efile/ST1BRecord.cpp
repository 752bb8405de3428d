// The ST-1 schedules record (RTN "ST1B    "): Schedule A (deductions, Sections 1 and 2) and Schedule B
// (E911 surcharge on prepaid wireless service), each field the text of its staging cell.
#include <array>

#include "core/Globals.h"
#include "efile/EFileCells.h"
#include "efile/EFileRecord.h"
#include "efile/RecordTables.h"
#include "efile/ST1EFile.h"

namespace vesk::efile {

namespace {

using namespace ecells;

// The number after each label is the field's first column, and the helpers imply the widths: an
// amount takes 13 columns (59 to 72), gallons 9 (366 to 375) and a rate 6 (375 to 381). A fuel
// line of gallons, rate and amount thus takes 28 columns, while a line that starts from a base
// amount takes 32, as from 506 to 538. The source cells do not always follow the order of the
// fields: A14 reads BL327 between BL288 and BG289, and the B9 rate reads column BO where the other
// rates read BJ. Widening one field means moving the start of each field after it.
constexpr std::array kST1B{
    fromCell("version marker", 1, 13, BI200),
    fromCell("record class", 14, 3, BI201),
    constant("record name", 17, 8, "ST1B    "),
    fromCell("sequence number", 25, 8, BI203, Pad::Zeros),
    computed("form number", 33, 5),
    fromCell("taxpayer ID", 38, 8, BF206),
    fromCell("blanks", 46, 5, BI207),
    fromCell("period end", 51, 8, PeriodCells::kEnd),
    // Schedule A, Section 1.
    amountField("A1 taxes collected, general merchandise", 59, a1("BL272")),
    amountField("A2 taxes collected, food and drugs", 72, a1("BL273")),
    amountField("A3 E911 surcharge collected", 85, a1("BL274")),
    amountField("A4 resale", 98, a1("BL275")),
    amountField("A5 interstate commerce", 111, a1("BL276")),
    amountField("A6 manufacturing machinery", 124, a1("BL277")),
    amountField("A7 farm machinery", 137, a1("BL278")),
    amountField("A8 graphic arts machinery", 150, a1("BL279")),
    amountField("A9 food stamps", 163, a1("BL280")),
    amountField("A10a enterprise zone building materials", 176, a1("BL282")),
    amountField("A10b enterprise zone other", 189, a1("BL283")),
    amountField("A11a high impact building materials", 202, a1("BL285")),
    amountField("A11b high impact other", 215, a1("BL286")),
    amountField("A12 river edge building materials", 228, a1("BL287")),
    amountField("A13 exempt organizations", 241, a1("BL288")),
    amountField("A14 uncollectible debt", 254, a1("BL327")),
    fromCell("A15 sales of service description", 267, 30, a1("BG289")),
    amountField("A15 sales of service", 297, a1("BL289")),
    fromCell("A16 other deductions description", 310, 30, a1("BF291")),
    amountField("A16 other deductions", 340, a1("BL291")),
    amountField("A17 total Section 1", 353, a1("BL292")),
    // Section 2, motor fuel.
    gallonsField("gasoline gallons", 366, a1("BI295")),
    rateField("gasoline rate", 375, a1("BJ295")),
    amountField("gasoline", 381, a1("BL295")),
    gallonsField("gasohol gallons", 394, a1("BI296")),
    rateField("gasohol rate", 403, a1("BJ296")),
    amountField("gasohol", 409, a1("BL296")),
    gallonsField("diesel gallons", 422, a1("BI297")),
    rateField("diesel rate", 431, a1("BJ297")),
    amountField("diesel", 437, a1("BL297")),
    gallonsField("dieselhol gallons", 450, a1("BI298")),
    rateField("dieselhol rate", 459, a1("BJ298")),
    amountField("dieselhol", 465, a1("BL298")),
    gallonsField("LNG gallons", 478, a1("BI299")),
    rateField("LNG rate", 487, a1("BJ299")),
    amountField("LNG", 493, a1("BL299")),
    amountField("gasohol base", 506, a1("BI301")),
    rateField("gasohol share rate", 519, a1("BJ301")),
    amountField("gasohol share", 525, a1("BL301")),
    amountField("biodiesel 90-99% base", 538, a1("BI302")),
    rateField("biodiesel 90-99% rate", 551, a1("BJ302")),
    amountField("biodiesel 90-99%", 557, a1("BL302")),
    amountField("biodiesel 1-89% base", 570, a1("BI303")),
    rateField("biodiesel 1-89% rate", 583, a1("BJ303")),
    amountField("biodiesel 1-89%", 589, a1("BL303")),
    amountField("biodiesel 100% base", 602, a1("BI304")),
    rateField("biodiesel 100% rate", 615, a1("BJ304")),
    amountField("biodiesel 100%", 621, a1("BL304")),
    amountField("majority ethanol base", 634, a1("BI305")),
    rateField("majority ethanol rate", 647, a1("BJ305")),
    amountField("majority ethanol", 653, a1("BL305")),
    fromCell("other motor fuel description", 666, 30, a1("BH306")),
    amountField("other motor fuel", 696, a1("BL306")),
    amountField("A28 total Section 2", 709, a1("BL307")),
    amountField("A29 total deductions", 722, a1("BL309")),
    // Schedule B.
    amountField("B1 prepaid wireless receipts", 735, a1("BL313")),
    amountField("B2a Chicago receipts", 748, a1("BI315")),
    rateField("B2 Chicago rate", 761, a1("BJ315")),
    amountField("B2b Chicago surcharge", 767, a1("BL315")),
    amountField("B3a Chicago prior-rate receipts", 780, a1("BI316")),
    rateField("B3 rate", 793, a1("BJ316")),
    amountField("B3b Chicago prior-rate surcharge", 799, a1("BL316")),
    amountField("B4 total Chicago", 812, a1("BL317")),
    amountField("B5a non-Chicago receipts", 825, a1("BI319")),
    rateField("B5 non-Chicago rate", 838, a1("BJ319")),
    amountField("B5b non-Chicago surcharge", 844, a1("BL319")),
    amountField("B6a non-Chicago prior-rate receipts", 857, a1("BI320")),
    rateField("B6 rate", 870, a1("BJ320")),
    amountField("B6b non-Chicago prior-rate surcharge", 876, a1("BL320")),
    amountField("B7 total non-Chicago", 889, a1("BL321")),
    amountField("B8 total E911 surcharge", 902, a1("BL323")),
    rateField("B9 discount rate", 915, a1("BO324")),
    amountField("B9 discount", 921, a1("BL324")),
    amountField("B10 net E911 surcharge", 934, a1("BL325")),
};

// Stops the build when a field is added or dropped without this number being changed too. It does
// not look at columns or widths, so a wrong start column passes here. The last field starts at 934
// and takes 13 columns, which gives the record its 946 characters.
static_assert(kST1B.size() == 82);

}  // namespace

// The span points into a constant table that lasts as long as the program, so a caller may keep
// it.
std::span<const RecordField> st1BFields() { return kST1B; }

// Appends one line and does not start the file, so the file header, the THD and the front page
// record must already be written for this line to stand in its place. The cells are read as they
// are, with no recalculation here; the workbook must be up to date before the call. The status of
// the append goes straight back, and both ST-1 sequences stop on a failure before any later record
// is written.
Status WriteST1BRecord(const book::Workbook& book) {
    // The form number is the one field of this table not taken from a cell or a constant, so it is
    // the one value handed over. Its label must match the table's, since that is how the value
    // finds its field.
    return appendRecord(stEFilePath(),
                        layRecord(kST1B, &book, {{QStringLiteral("form number"), gbl().gblST1FormNo}}));
}

}  // namespace vesk::efile
