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

constexpr RecordField amount(const char* name, int first, const char* cell) {
    return fromCell(name, first, 13, a1(cell), Pad::Zeros);
}
constexpr RecordField rate(const char* name, int first, const char* cell) {
    return fromCell(name, first, 6, a1(cell), Pad::Zeros);
}
constexpr RecordField gallons(const char* name, int first, const char* cell) {
    return fromCell(name, first, 9, a1(cell), Pad::Zeros);
}
constexpr RecordField text(const char* name, int first, const char* cell) {
    return fromCell(name, first, 30, a1(cell));
}

constexpr std::array kST1B{
    fromCell("version marker", 1, 13, BI200),
    fromCell("record class", 14, 3, BI201),
    constant("record name", 17, 8, "ST1B    "),
    fromCell("sequence number", 25, 8, BI203, Pad::Zeros),
    computed("form number", 33, 5),
    fromCell("taxpayer ID", 38, 8, BF206),
    fromCell("blanks", 46, 5, BI207),
    fromCell("period end", 51, 8, BI205),
    // Schedule A, Section 1.
    amount("A1 taxes collected, general merchandise", 59, "BL272"),
    amount("A2 taxes collected, food and drugs", 72, "BL273"),
    amount("A3 E911 surcharge collected", 85, "BL274"),
    amount("A4 resale", 98, "BL275"),
    amount("A5 interstate commerce", 111, "BL276"),
    amount("A6 manufacturing machinery", 124, "BL277"),
    amount("A7 farm machinery", 137, "BL278"),
    amount("A8 graphic arts machinery", 150, "BL279"),
    amount("A9 food stamps", 163, "BL280"),
    amount("A10a enterprise zone building materials", 176, "BL282"),
    amount("A10b enterprise zone other", 189, "BL283"),
    amount("A11a high impact building materials", 202, "BL285"),
    amount("A11b high impact other", 215, "BL286"),
    amount("A12 river edge building materials", 228, "BL287"),
    amount("A13 exempt organizations", 241, "BL288"),
    amount("A14 uncollectible debt", 254, "BL327"),
    text("A15 sales of service description", 267, "BG289"),
    amount("A15 sales of service", 297, "BL289"),
    text("A16 other deductions description", 310, "BF291"),
    amount("A16 other deductions", 340, "BL291"),
    amount("A17 total Section 1", 353, "BL292"),
    // Section 2, motor fuel.
    gallons("gasoline gallons", 366, "BI295"),
    rate("gasoline rate", 375, "BJ295"),
    amount("gasoline", 381, "BL295"),
    gallons("gasohol gallons", 394, "BI296"),
    rate("gasohol rate", 403, "BJ296"),
    amount("gasohol", 409, "BL296"),
    gallons("diesel gallons", 422, "BI297"),
    rate("diesel rate", 431, "BJ297"),
    amount("diesel", 437, "BL297"),
    gallons("dieselhol gallons", 450, "BI298"),
    rate("dieselhol rate", 459, "BJ298"),
    amount("dieselhol", 465, "BL298"),
    gallons("LNG gallons", 478, "BI299"),
    rate("LNG rate", 487, "BJ299"),
    amount("LNG", 493, "BL299"),
    amount("gasohol base", 506, "BI301"),
    rate("gasohol share rate", 519, "BJ301"),
    amount("gasohol share", 525, "BL301"),
    amount("biodiesel 90-99% base", 538, "BI302"),
    rate("biodiesel 90-99% rate", 551, "BJ302"),
    amount("biodiesel 90-99%", 557, "BL302"),
    amount("biodiesel 1-89% base", 570, "BI303"),
    rate("biodiesel 1-89% rate", 583, "BJ303"),
    amount("biodiesel 1-89%", 589, "BL303"),
    amount("biodiesel 100% base", 602, "BI304"),
    rate("biodiesel 100% rate", 615, "BJ304"),
    amount("biodiesel 100%", 621, "BL304"),
    amount("majority ethanol base", 634, "BI305"),
    rate("majority ethanol rate", 647, "BJ305"),
    amount("majority ethanol", 653, "BL305"),
    text("other motor fuel description", 666, "BH306"),
    amount("other motor fuel", 696, "BL306"),
    amount("A28 total Section 2", 709, "BL307"),
    amount("A29 total deductions", 722, "BL309"),
    // Schedule B.
    amount("B1 prepaid wireless receipts", 735, "BL313"),
    amount("B2a Chicago receipts", 748, "BI315"),
    rate("B2 Chicago rate", 761, "BJ315"),
    amount("B2b Chicago surcharge", 767, "BL315"),
    amount("B3a Chicago prior-rate receipts", 780, "BI316"),
    rate("B3 rate", 793, "BJ316"),
    amount("B3b Chicago prior-rate surcharge", 799, "BL316"),
    amount("B4 total Chicago", 812, "BL317"),
    amount("B5a non-Chicago receipts", 825, "BI319"),
    rate("B5 non-Chicago rate", 838, "BJ319"),
    amount("B5b non-Chicago surcharge", 844, "BL319"),
    amount("B6a non-Chicago prior-rate receipts", 857, "BI320"),
    rate("B6 rate", 870, "BJ320"),
    amount("B6b non-Chicago prior-rate surcharge", 876, "BL320"),
    amount("B7 total non-Chicago", 889, "BL321"),
    amount("B8 total E911 surcharge", 902, "BL323"),
    rate("B9 discount rate", 915, "BO324"),
    amount("B9 discount", 921, "BL324"),
    amount("B10 net E911 surcharge", 934, "BL325"),
};

static_assert(kST1B.size() == 82);

}  // namespace

std::span<const RecordField> st1BFields() { return kST1B; }

Status WriteST1BRecord(const book::Workbook& book) {
    return appendRecord(stEFilePath(),
                        layRecord(kST1B, &book, {{QStringLiteral("form number"), gbl().gblST1FormNo}}));
}

}  // namespace vesk::efile
