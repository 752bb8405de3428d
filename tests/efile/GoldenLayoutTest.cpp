// The golden e-files read back by a parser of their own: every record cut into its fields by a table of
// start columns, widths and kinds written out here from the state's record layouts (not from the writers'
// tables), each field checked for its kind (digits, blanks, valid dates, amounts with two implied decimal
// zeros, rates, left-justified texts) and for the value the sample return must carry. The figures were
// worked out by hand from the fixture's inputs: receipts of 10,650 at the 6.5 percent rate of the code
// XRDR.X, with tax included, a sales-of-service deduction of 1,250.60, and the companion returns' bases.
// The golden files are what the writers must produce byte for byte (the writers' own tests), so a field
// wrong here is a field the state's reader would refuse.
#include <QDate>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace vesk::test {
namespace {

// Reads the golden e-files against column tables and expected values kept in this test alone.
// Small functions return the table of each record type, joined from shared heads and tails; the
// value sets start from sample() and are overlaid with the figures of one return. Each test lists
// its expected records in file order as pairs of table and values, and expectGolden hands them
// line by line to readsAs, which checks coverage, length, kind and value. The last test feeds
// readsAs damaged lines to show that it refuses them.
enum class Kind {
    Literal,   // exactly the text of the table
    Blank,     // blanks only
    Digits,    // digits only
    // 10,650 dollars is written 0000001065000. Cents other than 00 are a fault, since the amounts
    // are rounded to whole dollars before they are written.
    Amount,    // 11 digits and "00": whole dollars with two implied decimals
    // 14 columns wide: 564 dollars is 0000000056400 followed by a blank.
    Signed,    // an Amount and a blank, or "-" when negative
    // Three digits shorter than an Amount: 540 dollars is 0000054000.
    Debit,     // 8 digits and "00"
    // 6.5 percent is 0.06500 and is written 006500.
    Rate,      // "0" and five decimals of the rate
    // No implied decimals, unlike an Amount: 120 tires are 0000000000120.
    Count,     // a whole count, zero-filled
    Date8,     // yyyymmdd, a real day
    // 12 April 2021 is day 102 of its year, so 2021102.
    Date7,     // yyyyddd, a real day of the year
    // A field that is blank throughout also passes, as the unused name lines need.
    Text,      // printable, left-justified, blank-padded
    Chars,     // printable (the second part of the signer starts wherever the name stands)
    Phone,     // 10 digits, or 10 blanks
};

// One column range of a record. Columns count from 1, as in a printed record layout, so readsAs
// takes 1 off before it cuts the line. A table lists its fields in column order without gaps;
// unused columns need a Blank field of their own.
struct Field {
    int start;
    int width;
    Kind kind;
    const char* name;  // the literal's text for Kind::Literal
};
using Table = std::vector<Field>;

// Besides being the literal of columns 1-13, this marker tells transmissionTrailer which of its
// two layouts to build.
constexpr const char* kGoldenST1 = "***ST1V3.0***";

// Columns 1-58 of a return or form line: the line head, the taxpayer ID and the period end date.
Table head(const char* marker, const char* recordClass, const char* recordName, const char* form) {
    // The widths 13 + 3 + 8 + 8 + 5 + 8 + 5 + 8 add up to 58, so whatever is joined to this head
    // has to start at column 59. Marker, class, name and form are literals and must be passed with
    // their padding, such as "ST1" with five blanks for the 8 columns of the record name.
    return {{1, 13, Kind::Literal, marker},       {14, 3, Kind::Literal, recordClass},
            {17, 8, Kind::Literal, recordName},   {25, 8, Kind::Digits, "sequence"},
            {33, 5, Kind::Literal, form},         {38, 8, Kind::Digits, "taxpayer ID"},
            {46, 5, Kind::Blank, ""},             {51, 8, Kind::Date8, "period end"}};
}
// `a` is taken by value, so the caller's table stays as it was. Nothing is renumbered: `b` has to
// carry its own start columns and begin right after the last column of `a`, which readsAs checks
// when the table is used.
Table joined(Table a, const Table& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The envelope of every e-file.
Table fileHeader(const char* marker) {
    // 53 columns. The date here is a year and a day of the year, unlike the yyyymmdd dates of the
    // other records.
    return {{1, 13, Kind::Literal, marker}, {14, 3, Kind::Literal, "FHD"}, {17, 5, Kind::Text, "ETIN"},
            {22, 7, Kind::Date7, "today"},  {29, 3, Kind::Literal, "001"}, {32, 22, Kind::Blank, ""}};
}
Table returnHeader(const char* marker, const char* returnName) {
    // 75 columns. The return name is a literal of 8 columns, so the callers pad it: "ST4RTN" with
    // two blanks, "ST14RTN" with one. From the taxpayer ID on, the fields stand one column further
    // right than in the 58-column head, so that head can't be reused here.
    return {{1, 13, Kind::Literal, marker},        {14, 3, Kind::Literal, "THD"},
            {17, 6, Kind::Text, "EFIN"},           {23, 8, Kind::Literal, returnName},
            {31, 8, Kind::Literal, "00000001"},    {39, 8, Kind::Digits, "taxpayer ID"},
            {47, 5, Kind::Blank, ""},              {52, 8, Kind::Date8, "period end"},
            {60, 16, Kind::Blank, ""}};
}
// The ST-1 trailer counts ST1, ST2, ST1B, PST and DBT records; a companion trailer has its site count
// (ST-4) or blanks (ST-8, ST-14) in 68-75 and blanks in 76-91.
Table transmissionTrailer(const char* marker, Kind siteCount) {
    // Wrapped in QLatin1String so that the characters are compared and not the two pointers.
    const bool st1 = QLatin1String(marker) == QLatin1String(kGoldenST1);
    // 155 columns for either layout; only the kinds in columns 68-91 differ. A Blank field is
    // never looked up in the expected values, so a companion trailer may be given any site or PST
    // count for a field that is blank in its file.
    return {{1, 13, Kind::Literal, marker},
            {14, 3, Kind::Literal, "TTR"},
            {17, 14, Kind::Blank, ""},
            {31, 8, Kind::Literal, "00000001"},
            {39, 8, Kind::Digits, "taxpayer ID"},
            {47, 5, Kind::Blank, ""},
            {52, 8, Kind::Date8, "period end"},
            {60, 8, Kind::Literal, "00000001"},
            {68, 8, siteCount, "site count"},
            st1 ? Field{76, 8, Kind::Literal, "00000001"} : Field{76, 8, Kind::Blank, ""},
            st1 ? Field{84, 8, Kind::Digits, "PST count"} : Field{84, 8, Kind::Blank, ""},
            {92, 8, Kind::Digits, "debit count"},
            {100, 56, Kind::Blank, ""}};
}
Table fileTrailer(const char* marker, const char* form) {
    // 90 columns. The line count is 16 digits wide and counts the lines before this trailer,
    // without the trailer itself.
    return {{1, 13, Kind::Literal, marker}, {14, 3, Kind::Literal, "FTR"}, {17, 8, Kind::Literal, "EOF     "},
            {25, 8, Kind::Blank, ""},       {33, 5, Kind::Literal, form},  {38, 21, Kind::Blank, ""},
            {59, 16, Kind::Digits, "line count"}, {75, 16, Kind::Blank, ""}};
}
Table debit(const char* marker, const char* form, const char* taxType) {
    // 259 columns. The taxpayer ID and the period end stand both in the head and in the body under
    // the same names, so one expected value checks both places. The tax type is a literal of 5
    // columns and shorter codes must come with their blanks, as in "0411 ".
    return joined(head(marker, "FRM", "DBT     ", form),
                  {{59, 8, Kind::Digits, "taxpayer ID"},
                   {67, 5, Kind::Literal, taxType},
                   {72, 8, Kind::Date8, "period end"},
                   {80, 10, Kind::Debit, "debit amount"},
                   {90, 9, Kind::Digits, "routing number"},
                   {99, 17, Kind::Text, "account number"},
                   {116, 1, Kind::Text, "account type"},
                   {117, 45, Kind::Text, "account name"},
                   {162, 25, Kind::Blank, ""},
                   {187, 20, Kind::Blank, ""},
                   {207, 35, Kind::Blank, ""},
                   {242, 10, Kind::Literal, "0000000000"},
                   {252, 8, Kind::Date8, "settlement date"}});
}

// The ST-1 return record.
Table st1Return() {
    return joined(head(kGoldenST1, "RTN", "ST1     ", "00002"),
                  {{59, 42, Kind::Blank, ""},
                   {101, 8, Kind::Date8, "period start"},
                   {109, 8, Kind::Date8, "period end"},
                   {117, 2, Kind::Digits, "period code"},
                   {119, 3, Kind::Literal, "002"},
                   {122, 30, Kind::Text, "name line 1"},
                   {152, 30, Kind::Text, "name line 2"},
                   {182, 35, Kind::Text, "name line 3"},
                   {217, 35, Kind::Text, "name line 4"},
                   {252, 30, Kind::Text, "name line 5"},
                   {282, 2, Kind::Blank, ""},
                   {284, 9, Kind::Literal, "000000000"},
                   {293, 13, Kind::Amount, "A alcoholic liquor"},
                   {306, 13, Kind::Amount, "1"},
                   {319, 13, Kind::Amount, "2"},
                   {332, 13, Kind::Amount, "3"},
                   {345, 13, Kind::Amount, "4a"},
                   {358, 6, Kind::Rate, "rate 4"},
                   {364, 13, Kind::Amount, "4b"},
                   {377, 13, Kind::Amount, "5a"},
                   {390, 6, Kind::Rate, "rate 5"},
                   {396, 13, Kind::Amount, "5b"},
                   {409, 13, Kind::Amount, "6a"},
                   {422, 6, Kind::Literal, "006250"},
                   {428, 13, Kind::Amount, "6b"},
                   {441, 13, Kind::Amount, "7a"},
                   {454, 6, Kind::Literal, "001000"},
                   {460, 13, Kind::Amount, "7b"},
                   {473, 13, Kind::Amount, "8a"},
                   {486, 6, Kind::Literal, "000000"},
                   {492, 13, Kind::Amount, "8b"},
                   {505, 13, Kind::Amount, "9"},
                   {518, 6, Kind::Literal, "001750"},
                   {524, 13, Kind::Amount, "10"},
                   {537, 13, Kind::Amount, "11"},
                   {550, 13, Kind::Amount, "12a"},
                   {563, 6, Kind::Literal, "006250"},
                   {569, 13, Kind::Amount, "12b"},
                   {582, 13, Kind::Amount, "13a"},
                   {595, 6, Kind::Literal, "001000"},
                   {601, 13, Kind::Amount, "13b"},
                   {614, 13, Kind::Amount, "14a"},
                   {627, 6, Kind::Literal, "000000"},
                   {633, 13, Kind::Amount, "14b"},
                   {646, 13, Kind::Amount, "15"},
                   {659, 13, Kind::Amount, "16"},
                   {672, 13, Kind::Amount, "16a"},
                   {685, 13, Kind::Amount, "17"},
                   {698, 13, Kind::Amount, "18"},
                   {711, 13, Kind::Amount, "19"},
                   {724, 14, Kind::Signed, "20"},
                   {738, 13, Kind::Amount, "21"},
                   {751, 13, Kind::Amount, "22"},
                   {764, 13, Kind::Amount, "23"},
                   {777, 13, Kind::Amount, "24"},
                   {790, 13, Kind::Amount, "25"},
                   {803, 25, Kind::Text, "signer 1-25"},
                   {828, 20, Kind::Chars, "signer 21-40"},
                   {848, 6, Kind::Digits, "signature code"},
                   {854, 3, Kind::Blank, ""},
                   {857, 10, Kind::Phone, "taxpayer telephone"},
                   {867, 8, Kind::Blank, ""},
                   {875, 30, Kind::Text, "preparer name"},
                   {905, 10, Kind::Phone, "preparer telephone"},
                   {915, 8, Kind::Blank, ""},
                   {923, 316, Kind::Blank, ""}});
}

// The ST-1 schedules record: Schedule A sections 1 and 2, Schedule B.
Table st1Schedules() {
    return joined(head(kGoldenST1, "RTN", "ST1B    ", "00002"),
                  {{59, 13, Kind::Amount, "A1"},
                   {72, 13, Kind::Amount, "A2"},
                   {85, 13, Kind::Amount, "A3"},
                   {98, 13, Kind::Amount, "A4"},
                   {111, 13, Kind::Amount, "A5"},
                   {124, 13, Kind::Amount, "A6"},
                   {137, 13, Kind::Amount, "A7"},
                   {150, 13, Kind::Amount, "A8"},
                   {163, 13, Kind::Amount, "A9"},
                   {176, 13, Kind::Amount, "A10a"},
                   {189, 13, Kind::Amount, "A10b"},
                   {202, 13, Kind::Amount, "A11a"},
                   {215, 13, Kind::Amount, "A11b"},
                   {228, 13, Kind::Amount, "A12"},
                   {241, 13, Kind::Amount, "A13"},
                   {254, 13, Kind::Amount, "A14"},
                   {267, 30, Kind::Text, "A15 description"},
                   {297, 13, Kind::Amount, "A15"},
                   {310, 30, Kind::Text, "A16 description"},
                   {340, 13, Kind::Amount, "A16"},
                   {353, 13, Kind::Amount, "A17"},
                   {366, 9, Kind::Count, "gasoline gallons"},
                   {375, 6, Kind::Literal, "038700"},
                   {381, 13, Kind::Amount, "gasoline"},
                   {394, 9, Kind::Count, "gasohol gallons"},
                   {403, 6, Kind::Literal, "038700"},
                   {409, 13, Kind::Amount, "gasohol"},
                   {422, 9, Kind::Count, "diesel gallons"},
                   {431, 6, Kind::Literal, "046200"},
                   {437, 13, Kind::Amount, "diesel"},
                   {450, 9, Kind::Count, "dieselhol gallons"},
                   {459, 6, Kind::Literal, "046200"},
                   {465, 13, Kind::Amount, "dieselhol"},
                   {478, 9, Kind::Count, "LNG gallons"},
                   {487, 6, Kind::Literal, "046200"},
                   {493, 13, Kind::Amount, "LNG"},
                   {506, 13, Kind::Count, "gasohol base"},
                   {519, 6, Kind::Literal, "020000"},
                   {525, 13, Kind::Amount, "gasohol deduction"},
                   {538, 13, Kind::Count, "biodiesel 90-99 base"},
                   {551, 6, Kind::Literal, "020000"},
                   {557, 13, Kind::Amount, "biodiesel 90-99"},
                   {570, 13, Kind::Amount, "biodiesel 1-89 base"},
                   {583, 6, Kind::Literal, "100000"},
                   {589, 13, Kind::Amount, "biodiesel 1-89"},
                   {602, 13, Kind::Amount, "biodiesel 100 base"},
                   {615, 6, Kind::Literal, "100000"},
                   {621, 13, Kind::Amount, "biodiesel 100"},
                   {634, 13, Kind::Amount, "ethanol base"},
                   {647, 6, Kind::Literal, "100000"},
                   {653, 13, Kind::Amount, "ethanol"},
                   {666, 30, Kind::Blank, ""},
                   {696, 13, Kind::Literal, "0000000000000"},
                   {709, 13, Kind::Amount, "A28"},
                   {722, 13, Kind::Amount, "A29"},
                   {735, 13, Kind::Amount, "B1"},
                   {748, 13, Kind::Amount, "B2a"},
                   {761, 6, Kind::Rate, "Chicago rate"},
                   {767, 13, Kind::Amount, "B2b"},
                   {780, 13, Kind::Literal, "0000000000000"},
                   {793, 6, Kind::Literal, "000000"},
                   {799, 13, Kind::Literal, "0000000000000"},
                   {812, 13, Kind::Amount, "B4"},
                   {825, 13, Kind::Amount, "B5a"},
                   {838, 6, Kind::Rate, "non-Chicago rate"},
                   {844, 13, Kind::Amount, "B5b"},
                   {857, 13, Kind::Literal, "0000000000000"},
                   {870, 6, Kind::Literal, "000000"},
                   {876, 13, Kind::Literal, "0000000000000"},
                   {889, 13, Kind::Amount, "B7"},
                   {902, 13, Kind::Amount, "B8"},
                   {915, 6, Kind::Rate, "B9 rate"},
                   {921, 13, Kind::Amount, "B9"},
                   {934, 13, Kind::Amount, "B10"}});
}

Table st2Site() {
    return joined(head(kGoldenST1, "RTN", "ST2     ", "00002"),
                  {{59, 8, Kind::Digits, "taxpayer ID"},
                   {67, 5, Kind::Blank, ""},
                   {72, 8, Kind::Date8, "period start"},
                   {80, 8, Kind::Date8, "period end"},
                   {88, 8, Kind::Digits, "location code"},
                   {96, 3, Kind::Digits, "site code"},
                   {99, 3, Kind::Literal, "000"},
                   {102, 30, Kind::Text, "site line 1"},
                   {132, 35, Kind::Text, "site line 2"},
                   {167, 35, Kind::Text, "site line 3"},
                   {202, 20, Kind::Text, "site line 4"},
                   {222, 11, Kind::Blank, ""},
                   {233, 13, Kind::Amount, "4a"},
                   {246, 6, Kind::Rate, "general rate"},
                   {252, 13, Kind::Amount, "4b"},
                   {265, 13, Kind::Amount, "5a"},
                   {278, 6, Kind::Rate, "food rate"},
                   {284, 13, Kind::Amount, "5b"},
                   {297, 13, Kind::Amount, "8a"},
                   {310, 6, Kind::Literal, "000000"},
                   {316, 13, Kind::Amount, "8b"}});
}

Table pst() {
    // 314 columns, one record for each PST-2 line. Two parties stand in it: the reseller with its
    // IBT number in columns 59-126, and the taxpayer from column 140 on. Gallons and taxes that a
    // line doesn't use are expected as zeros.
    return joined(head(kGoldenST1, "RTN", "PST     ", "00002"),
                  {{59, 60, Kind::Text, "reseller name"},
                   {119, 8, Kind::Digits, "reseller IBT"},
                   {127, 5, Kind::Blank, ""},
                   {132, 8, Kind::Date8, "period end"},
                   {140, 30, Kind::Text, "name line 1"},
                   {170, 30, Kind::Blank, ""},
                   {200, 30, Kind::Text, "name line 2"},
                   {230, 5, Kind::Blank, ""},
                   {235, 8, Kind::Digits, "taxpayer ID"},
                   {243, 5, Kind::Blank, ""},
                   {248, 10, Kind::Phone, "taxpayer telephone"},
                   {258, 9, Kind::Count, "gasohol gallons"},
                   {267, 13, Kind::Amount, "gasohol tax"},
                   {280, 9, Kind::Count, "other gallons"},
                   {289, 13, Kind::Amount, "other tax"},
                   {302, 13, Kind::Amount, "total tax"}});
}

// Columns 1-352 of the ST-4, ST-8 and ST-14 return records; the ST-8 leaves the period dates blank.
Table companionHead(const char* marker, const char* recordName, const char* form, const char* type,
                    const char* code, bool periodDates) {
    // The head's 58 columns and these fields end at column 352, so the amounts of a companion
    // return begin at 353. The name lines are the same five as on the ST-1 but start at column 182
    // instead of 122.
    return joined(head(marker, "RTN", recordName, form),
                  {{59, 42, Kind::Blank, ""},
                   periodDates ? Field{101, 8, Kind::Date8, "period start"} : Field{101, 8, Kind::Blank, ""},
                   periodDates ? Field{109, 8, Kind::Date8, "period end"} : Field{109, 8, Kind::Blank, ""},
                   {117, 2, Kind::Literal, type},
                   {119, 3, Kind::Literal, code},
                   {122, 60, Kind::Blank, ""},
                   {182, 30, Kind::Text, "name line 1"},
                   {212, 30, Kind::Text, "name line 2"},
                   {242, 35, Kind::Text, "name line 3"},
                   {277, 35, Kind::Text, "name line 4"},
                   {312, 30, Kind::Text, "name line 5"},
                   {342, 2, Kind::Blank, ""},
                   {344, 9, Kind::Literal, "000000000"}});
}
// Signer, signature code, telephones and preparer, from column `s` (521 on the ST-4 and ST-14, 509 on
// the ST-8).
Table companionTail(int s) {
    // The tail is 436 columns long, so the record ends at s + 435: 956 when `s` is 521, and 944
    // when it is 509. `s` must be the column right after the last amount, or readsAs reports the
    // gap.
    return {{s, 25, Kind::Text, "signer 1-25"},        {s + 25, 20, Kind::Chars, "signer 21-40"},
            {s + 45, 6, Kind::Digits, "signature code"}, {s + 51, 3, Kind::Blank, ""},
            {s + 54, 10, Kind::Phone, "taxpayer telephone"}, {s + 64, 8, Kind::Blank, ""},
            {s + 72, 30, Kind::Text, "preparer name"}, {s + 102, 10, Kind::Phone, "preparer telephone"},
            {s + 112, 8, Kind::Blank, ""},             {s + 120, 316, Kind::Blank, ""}};
}
Table st4Return() {
    return joined(joined(companionHead("***ST4V1.0***", "ST4     ", "00028", "02", "028", true),
                         {{353, 13, Kind::Amount, "1"},
                          {366, 13, Kind::Amount, "2"},
                          {379, 13, Kind::Literal, "0000000000000"},
                          {392, 13, Kind::Amount, "2"},
                          {405, 13, Kind::Amount, "3"},
                          {418, 6, Kind::Rate, "tax rate"},
                          {424, 13, Kind::Amount, "4"},
                          {437, 6, Kind::Literal, "001750"},
                          {443, 13, Kind::Amount, "5"},
                          {456, 13, Kind::Amount, "6"},
                          {469, 13, Kind::Amount, "12"},
                          {482, 13, Kind::Amount, "13"},
                          {495, 13, Kind::Amount, "14"},
                          {508, 13, Kind::Amount, "15"}}),
                  companionTail(521));
}
Table st8Return() {
    // 944 columns, with one 13-column field fewer than the ST-4 and no 6-column rates. The tires
    // are Counts, while the literals beside them are rates per tire in the form of amounts:
    // 0000000000250 is 2.50 and 0000000000010 is 10 cents.
    return joined(joined(companionHead("***ST8V1.0***", "ST8     ", "00090", "02", "090", false),
                         {{353, 13, Kind::Count, "1 tires"},
                          {366, 13, Kind::Count, "2 tires"},
                          {379, 13, Kind::Count, "3 tires"},
                          {392, 13, Kind::Literal, "0000000000250"},
                          {405, 13, Kind::Amount, "4"},
                          {418, 13, Kind::Literal, "0000000000010"},
                          {431, 13, Kind::Amount, "5"},
                          {444, 13, Kind::Amount, "6"},
                          {457, 13, Kind::Literal, "0000000000000"},
                          {470, 13, Kind::Amount, "8"},
                          {483, 13, Kind::Amount, "9"},
                          {496, 13, Kind::Amount, "10"}}),
                  companionTail(509));
}
Table st14Return() {
    return joined(joined(companionHead("***ST14V1.0**", "ST14    ", "00077", "03", "077", true),
                         {{353, 13, Kind::Amount, "1"},
                          {366, 13, Kind::Amount, "2"},
                          {379, 13, Kind::Literal, "0000000000000"},
                          {392, 13, Kind::Amount, "2"},
                          {405, 13, Kind::Amount, "3"},
                          {418, 6, Kind::Literal, "003000"},
                          {424, 13, Kind::Amount, "4"},
                          {437, 6, Kind::Literal, "001750"},
                          {443, 13, Kind::Amount, "5"},
                          {456, 13, Kind::Amount, "6"},
                          {469, 13, Kind::Literal, "0000000000000"},
                          {482, 13, Kind::Amount, "6"},
                          {495, 13, Kind::Literal, "0000000000000"},
                          {508, 13, Kind::Amount, "6"}}),
                  companionTail(521));
}
Table st7Site() {
    // 261 columns, one record for each site that files the ST-4. It carries that return's marker
    // and form number, since the site records lie in the same file. Unlike the ST2 record it has
    // no literal after the site code, so its site lines start 3 columns earlier, at 99.
    return joined(head("***ST4V1.0***", "RTN", "ST7     ", "00028"),
                  {{59, 8, Kind::Digits, "taxpayer ID"},
                   {67, 5, Kind::Blank, ""},
                   {72, 8, Kind::Date8, "period start"},
                   {80, 8, Kind::Date8, "period end"},
                   {88, 8, Kind::Digits, "location code"},
                   {96, 3, Kind::Digits, "site code"},
                   {99, 30, Kind::Text, "site line 1"},
                   {129, 35, Kind::Text, "site line 2"},
                   {164, 35, Kind::Text, "site line 3"},
                   {199, 20, Kind::Text, "site line 4"},
                   {219, 2, Kind::Blank, ""},
                   {221, 9, Kind::Blank, ""},
                   {230, 13, Kind::Amount, "taxable MPEA receipts"},
                   {243, 6, Kind::Literal, "001000"},
                   {249, 13, Kind::Amount, "deductions"}});
}

// True for an empty string as well. readsAs has already refused a value of the wrong width before
// these checks run, so an empty field can't pass as digits or blanks.
bool allOf(const QString& s, bool (*ok)(QChar)) {
    for (QChar c : s)
        if (!ok(c)) return false;
    return true;
}
// Only 0 to 9. QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isBlank(QChar c) { return c == QLatin1Char(' '); }
// The lines are read as Latin-1, so characters 0x80 to 0x9f are control characters and are refused
// along with 0x7f and those below the blank. Accented letters, from 0xa0 up, are allowed.
bool isPrintable(QChar c) { return (c.unicode() >= 0x20 && c.unicode() < 0x7f) || c.unicode() >= 0xa0; }

// Whether `value` is of `kind`; the fault in words when it is not.
QString kindFault(const Field& f, const QString& value) {
    // Worked out once for the kinds that ask for digits. Signed can't use it, because its last
    // column is a blank or a minus.
    const bool digits = allOf(value, isDigit);
    switch (f.kind) {
    case Kind::Literal:
        // The table's text must fill the whole field, blanks included, since the comparison trims
        // nothing.
        return value == QLatin1String(f.name) ? QString() : QStringLiteral("not the literal '%1'").arg(f.name);
    case Kind::Blank: return allOf(value, isBlank) ? QString() : QStringLiteral("not blank");
    case Kind::Digits:
    case Kind::Count: return digits ? QString() : QStringLiteral("not digits only");
    case Kind::Amount:
        // 0000000125100 passes as 1,251 dollars; 0000000125060 would be refused, because the cents
        // must have been rounded away.
        return digits && value.endsWith(QLatin1String("00")) ? QString() : QStringLiteral("not whole dollars and 00");
    case Kind::Debit:
        return digits && value.endsWith(QLatin1String("00")) ? QString() : QStringLiteral("not a debit amount");
    case Kind::Signed: {
        const QString amount = value.left(13);
        // Needs a 14-column field. The width check in readsAs comes before this call, so a line
        // that ends early doesn't reach it.
        const QChar sign = value.at(13);
        return allOf(amount, isDigit) && amount.endsWith(QLatin1String("00")) &&
                       (sign == QLatin1Char(' ') || sign == QLatin1Char('-'))
                   ? QString()
                   : QStringLiteral("not a signed amount");
    }
    // The leading 0 stands for the whole part of the rate, so 007070 is 0.07070, or 7.07 percent.
    case Kind::Rate: return digits && value.startsWith(QLatin1Char('0')) ? QString() : QStringLiteral("not a rate");
    case Kind::Date8:
        // Eight digits are not enough: 20210231 is refused because February has no such day.
        return digits && QDate::fromString(value, QStringLiteral("yyyyMMdd")).isValid() ? QString()
                                                                                       : QStringLiteral("not yyyymmdd");
    case Kind::Date7: {
        const int year = value.left(4).toInt();
        const int day = value.mid(4).toInt();
        // The upper limit follows the year: day 366 is valid for 2020 but not for 2021. Letters or
        // blanks are caught by `digits`, whatever toInt makes of them.
        return digits && year > 1900 && day >= 1 && day <= QDate(year, 1, 1).daysInYear() ? QString()
                                                                                           : QStringLiteral("not yyyyddd");
    }
    case Kind::Text:
        if (!allOf(value, isPrintable)) return QStringLiteral("not printable");
        return value.startsWith(QLatin1Char(' ')) && !allOf(value, isBlank) ? QStringLiteral("not left-justified")
                                                                              : QString();
    case Kind::Chars: return allOf(value, isPrintable) ? QString() : QStringLiteral("not printable");
    case Kind::Phone:
        // A mixture fails, so a number written with fewer than 10 digits and padded with blanks is
        // a fault.
        return digits || allOf(value, isBlank) ? QString() : QStringLiteral("neither 10 digits nor 10 blanks");
    }
    // Reached only by a value outside the enum. The switch has no default label, so a compiler
    // that warns about unhandled enumerators can point out a new kind.
    return QStringLiteral("unknown kind");
}

using Values = QHash<QString, QString>;

// Cuts `line` by `table` and checks the table's own coverage, the line's length, every field's kind and
// every varying field's value: from `values` by the field's name, else 13 zeros for an amount and zeros
// for a count; any other varying field must be named in `values`.
::testing::AssertionResult readsAs(const QString& line, const Table& table, const Values& values) {
    // Faults are collected and not returned at the first one, so a failing test shows all the
    // wrong columns of a line together. A shifted field usually spoils those after it, and the
    // first fault in the list then shows where the shift begins.
    QStringList faults;
    // The first column that no field has covered yet; it ends one past the record's last column.
    int next = 1;
    for (const Field& f : table) {
        // Checks the table and not the line: a gap or an overlap here is a slip in this test's own
        // layout.
        if (f.start != next) faults << QStringLiteral("table: field '%1' starts at %2, not %3").arg(f.name).arg(f.start).arg(next);
        next = f.start + f.width;
    }
    // For the file header `next` ends at 54, so the line must have 53 characters.
    if (line.size() != next - 1) faults << QStringLiteral("line of %1 characters, record of %2").arg(line.size()).arg(next - 1);
    for (const Field& f : table) {
        // Columns count from 1 and string positions from 0.
        const QString value = line.mid(f.start - 1, f.width);
        const QString where = QStringLiteral("columns %1-%2 '%3' read '%4': ").arg(f.start).arg(f.start + f.width - 1).arg(f.name, value);
        if (value.size() != f.width) {
            faults << where + QStringLiteral("cut short");
            // Without this, the checks of kind would run on a field of the wrong width, and Signed
            // reads a fixed position in it.
            continue;
        }
        if (const QString fault = kindFault(f, value); !fault.isEmpty()) faults << where + fault;
        // These two are fully settled by their kind, so their names are not looked up among the
        // values.
        if (f.kind == Kind::Literal || f.kind == Kind::Blank) continue;
        // The lookup goes from the table to the values. Values whose names the table lacks are
        // ignored, which lets sample() serve records that use only part of it. A misspelled key is
        // ignored as well, and its field then falls back to the default below.
        const QString name = QString::fromLatin1(f.name);
        QString want;
        if (values.contains(name))
            want = values.value(name);
        else if (f.kind == Kind::Amount || f.kind == Kind::Count)
            want = QString(f.width, QLatin1Char('0'));
        else {
            // Signed and Debit amounts end here too when they aren't named; the default of zeros
            // is for Amount and Count alone. Texts, dates and rates must be stated, so a new
            // varying field can't go unchecked.
            faults << where + QStringLiteral("no expected value");
            continue;
        }
        if (value != want) faults << where + QStringLiteral("expected '%1'").arg(want);
    }
    // The collected faults become the message of the failed expectation, one to a line.
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.join(QLatin1Char('\n')).toStdString();
}

// `base` is a copy, so the shared static sets that are passed in stay as they were. Inserting a
// key that exists replaces its value, so `more` wins over the base.
Values with(Values base, const Values& more) {
    for (auto it = more.begin(); it != more.end(); ++it) base.insert(it.key(), it.value());
    return base;
}

// What every record of the sample return carries: client "Corner Market", IBT number 1234-5678, March
// 2021, filed on 12 April 2021 (day 31 + 28 + 31 + 12 = 102), telephone (217)555-0123, the settings'
// transmitter and preparer, the client's signer and signature code, and the bank of the debit client
// with the due date of 20 April 2021 as the settlement date.
const Values& sample() {
    // Texts are given at their full field width, because readsAs compares whole fields. The
    // sequence 00000001 fits the first record of each type; later site and PST-2 records overlay
    // their own.
    static const Values v{
        {"taxpayer ID", "12345678"},
        {"period start", "20210301"},
        {"period end", "20210331"},
        {"sequence", "00000001"},
        {"ETIN", "T1234"},
        {"today", "2021102"},
        {"EFIN", "123456"},
        {"name line 1", QStringLiteral("Corner Market").leftJustified(30)},
        {"name line 2", QStringLiteral("12 Elm Street").leftJustified(30)},
        {"name line 3", QStringLiteral("Springfield IL 62701").leftJustified(35)},
        {"name line 4", QString(35, QLatin1Char(' '))},
        {"name line 5", QString(30, QLatin1Char(' '))},
        {"period code", "08"},  // the period ends after 31 August 2017
        {"signer 1-25", QStringLiteral("Maria Lopez").leftJustified(25)},
        {"signer 21-40", QString(20, QLatin1Char(' '))},
        {"signature code", "424242"},
        {"taxpayer telephone", "2175550123"},
        {"preparer name", QStringLiteral("Able Tax Service").leftJustified(30)},
        {"preparer telephone", "2175550100"},
        {"routing number", "071000013"},
        {"account number", QStringLiteral("12345678").leftJustified(17)},
        {"account type", "C"},
        {"account name", QStringLiteral("Corner Market LLC").leftJustified(45)},
        {"settlement date", "20210420"},
    };
    return v;
}

// The ST-1 of the sample return. Receipts 10,650 include the 6.5 percent tax (rate code R; food 1.25
// percent); less the sales of service 1,250.60 (1,251) they are 9,399 = 8,825 taxable + 574 tax.
// Discount 1.75 percent of 574 = 10.05, so 10; net 564.
const Values& st1Check() {
    static const Values v = with(sample(), {{"1", "0000001065000"},  {"2", "0000000182500"},  {"3", "0000000882500"},
                                            {"4a", "0000000882500"}, {"rate 4", "006500"},    {"4b", "0000000057400"},
                                            {"rate 5", "001250"},    {"9", "0000000057400"},  {"10", "0000000001000"},
                                            {"11", "0000000056400"}, {"16", "0000000056400"}, {"20", "0000000056400 "},
                                            {"23", "0000000056400"}, {"25", "0000000056400"}});
    return v;
}
// Schedule A: line 1 the tax collected (574), line 15 the service 1,251 with its description, line 17
// and 29 their sum 1,825. Schedule B carries the 2021 surcharge rates 7.07 and 3.07 percent and the
// 3 percent discount rate.
const Values& st1bCheck() {
    static const Values v = with(sample(), {{"A1", "0000000057400"},
                                            {"A15 description", QStringLiteral("Repairs").leftJustified(30)},
                                            {"A15", "0000000125100"},
                                            {"A16 description", QString(30, QLatin1Char(' '))},
                                            {"A17", "0000000182500"},
                                            {"A29", "0000000182500"},
                                            {"Chicago rate", "007070"},
                                            {"non-Chicago rate", "003070"},
                                            {"B9 rate", "003000"}});
    return v;
}

// The sample return with its companions: the ST-4 (MPEA base 10,000 + 1% = 10,100), the ST-14 (soft
// drinks 1,000 + 3% = 1,030) and the ST-8 (120 tires, 20 deductible). Their taxes, 100 + 30 + 250 =
// 380, are line 16 of Schedule A. Receipts less 1,251 and 380 are 9,019 = 8,469 taxable + 550 tax
// (8,469 x 6.5% = 550.49); the deductions 1,251 + 380 + 550 = 2,181; discount 9.63, so 10; net 540.
const Values& st1Companions() {
    static const Values v = with(st1Check(), {{"2", "0000000218100"},  {"3", "0000000846900"}, {"4a", "0000000846900"},
                                              {"4b", "0000000055000"}, {"9", "0000000055000"}, {"11", "0000000054000"},
                                              {"16", "0000000054000"}, {"20", "0000000054000 "}, {"23", "0000000054000"},
                                              {"25", "0000000054000"}});
    return v;
}
const Values& st1bCompanions() {
    static const Values v = with(st1bCheck(), {{"A1", "0000000055000"},
                                               {"A16 description", QStringLiteral("ST-4, ST-14, ST-8").leftJustified(30)},
                                               {"A16", "0000000038000"},
                                               {"A17", "0000000218100"},
                                               {"A29", "0000000218100"}});
    return v;
}
// ST-4: line 2 the 1% in 10,100 (100), line 3 10,000, tax 100, discount 1.75, so 2; net 98.
Values st4(const char* rate) {
    return with(sample(), {{"1", "0000001010000"}, {"2", "0000000010000"}, {"3", "0000001000000"}, {"tax rate", rate},
                           {"4", "0000000010000"}, {"5", "0000000000200"}, {"6", "0000000009800"},
                           {"13", "0000000009800"}, {"15", "0000000009800"}});
}
// ST-8: 100 tires at 2.50 = 250, 10 cents kept on each = 10, 240 due.
const Values& st8() {
    static const Values v = with(sample(), {{"1 tires", "0000000000120"}, {"2 tires", "0000000000020"},
                                            {"3 tires", "0000000000100"}, {"4", "0000000025000"}, {"5", "0000000001000"},
                                            {"6", "0000000024000"},       {"8", "0000000024000"}, {"10", "0000000024000"}});
    return v;
}
// ST-14: 30 in 1,030 is the tax; 3% of 1,000 = 30, discount 0.525, so 1; 29 due.
const Values& st14() {
    static const Values v = with(sample(), {{"1", "0000000103000"}, {"2", "0000000003000"}, {"3", "0000000100000"},
                                            {"4", "0000000003000"}, {"5", "0000000000100"}, {"6", "0000000002900"}});
    return v;
}
// The counts are given as the 8 digits of the file. Companion returns pass an empty PST count,
// because their trailer is blank there and the value is never looked up. At most one debit record
// is expected in a file.
Values trailer(const char* siteCount, const char* pstCount, bool debit) {
    return with(sample(), {{"site count", siteCount}, {"PST count", pstCount}, {"debit count", debit ? "00000001" : "00000000"}});
}
// Zero-filled to 16 digits: lines(10) gives 0000000000000010. Pass the number of records before
// the file trailer.
Values lines(int count) { return {{"line count", QStringLiteral("%1").arg(count, 16, 10, QLatin1Char('0'))}}; }
// `amount` is the 10-digit form of the Debit kind, so 540 dollars must be given as 0000054000.
Values debitOf(const char* amount) { return with(sample(), {{"debit amount", amount}}); }

// One expected line of a golden file: how to cut it, and what its varying fields must hold. The
// order of the records in a vector is the order of the lines in the file.
struct Record {
    Table table;
    Values values;
};

QStringList goldenLines(const char* name) {
    QFile f(QStringLiteral(VESK_SOURCE_DIR "/tests/efile/golden/") + QLatin1String(name));
    // A file that can't be opened gives no lines, which then fails the line count in expectGolden.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    // Latin-1 turns each byte into one character, so columns counted in the string are columns in
    // the file. Splitting on the pair CR LF leaves a lone CR or LF inside its line, where
    // expectGolden finds it.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // Every line ends with CR LF: the last piece is empty, and no bare LF or CR stands inside a line.
    if (lines.isEmpty() || !lines.last().isEmpty()) return {QStringLiteral("<no CR LF at the end>")};
    // Drops the empty piece after the last CR LF, so the size of the list is the number of
    // records.
    lines.removeLast();
    return lines;
}

void expectGolden(const char* name, const std::vector<Record>& records) {
    // Adds the file name to the failures below, since the tests call this function in loops over
    // several files.
    SCOPED_TRACE(name);
    const QStringList lines = goldenLines(name);
    // Has to stop here when the counts differ, because the loop uses one index for both lists. It
    // ends only this function: the calling test goes on to its next file.
    ASSERT_EQ(lines.size(), qsizetype(records.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_FALSE(lines[i].contains(QLatin1Char('\n')) || lines[i].contains(QLatin1Char('\r'))) << "line " << i + 1;
        // Printed to match an editor's line numbers, which start at 1. readsAs supplies the list
        // of faults.
        EXPECT_TRUE(readsAs(lines[i], records[size_t(i)].table, records[size_t(i)].values)) << "line " << i + 1;
    }
}

const char* const kGoldenST4 = "***ST4V1.0***";
const char* const kGoldenST8 = "***ST8V1.0***";
// Two asterisks at the end where the other markers have three: the form number is one digit longer
// and the marker has to stay at 13 columns.
const char* const kGoldenST14 = "***ST14V1.0**";

TEST(GoldenLayoutTest, SingleSiteST1) {
    for (const char* name : {"st1_check.txt", "st1_with_companions_check.txt", "st1_with_companions_debit.txt"}) {
        // The file name alone chooses the expected values and whether a debit record is present,
        // so a new golden file must keep to this way of naming.
        const bool companions = QByteArray(name).contains("companions");
        const bool debitPaid = QByteArray(name).contains("debit");
        std::vector<Record> records{
            {fileHeader(kGoldenST1), sample()},
            {returnHeader(kGoldenST1, "ST1RTN  "), sample()},
            {st1Return(), companions ? st1Companions() : st1Check()},
            {st1Schedules(), companions ? st1bCompanions() : st1bCheck()}};
        if (debitPaid) records.push_back({debit(kGoldenST1, "00002", "0411 "), debitOf("0000054000")});
        records.push_back({transmissionTrailer(kGoldenST1, Kind::Digits), trailer("00000000", "00000000", debitPaid)});
        // size() is read before the new record goes in, so the count leaves the file trailer out:
        // 5 for a return paid by check, 6 with the debit record.
        records.push_back({fileTrailer(kGoldenST1, "00002"), lines(int(records.size()))});
        expectGolden(name, records);
    }
}

// The sample return of a multi-site client (the consolidated home sheet): no rates of its own on lines
// 4 and 5, the PST-2 prepaid tax 123 + 20 = 143 on line 17 and 19, so 564 - 143 = 421 due; three sites
// in name order and the PST-2 lines 1 and 3.
TEST(GoldenLayoutTest, MultiSiteST1) {
    const Values st1 = with(st1Check(), {{"rate 4", "000000"}, {"rate 5", "000000"}, {"17", "0000000014300"},
                                         {"19", "0000000014300"}, {"20", "0000000042100 "}, {"23", "0000000042100"},
                                         {"25", "0000000042100"}});
    // What the three sites share. Each one adds its own site code, address and amounts, and the
    // second and third replace the sequence number from the sample as well.
    const Values site = with(sample(), {{"location code", "01600000"},
                                        {"site line 3", QStringLiteral("Springfield IL").leftJustified(35)},
                                        {"site line 4", QStringLiteral("62701").leftJustified(20)}});
    // "1 Main": 500 at 7%, 32.50 rounds to 33; food rate 1.75 percent; 10 at other rates, 1 tax.
    const Values main1 = with(site, {{"site code", "001"},
                                     {"site line 1", "One Main Street Market And Del"},  // 31 characters cut to 30
                                     {"site line 2", QStringLiteral("1 Main Street").leftJustified(35)},
                                     {"4a", "0000000050000"}, {"general rate", "007000"}, {"4b", "0000000003300"},
                                     {"food rate", "001750"}, {"8a", "0000000001000"}, {"8b", "0000000000100"}});
    // "A Shop": every amount, rate and the first line Null.
    const Values shop = with(site, {{"sequence", "00000002"}, {"site code", "002"},
                                    {"site line 1", QString(30, QLatin1Char(' '))},
                                    {"site line 2", QStringLiteral("A Shop Street").leftJustified(35)},
                                    {"general rate", "000000"}, {"food rate", "000000"}});
    // "B Store": 1,234.56 rounds to 1,235, 80.25 to 80; food 200 at 1 percent, 2 tax.
    const Values store = with(site, {{"sequence", "00000003"}, {"site code", "003"},
                                     {"site line 1", QStringLiteral("B Store").leftJustified(30)},
                                     {"site line 2", QStringLiteral("B Store Street").leftJustified(35)},
                                     {"4a", "0000000123500"}, {"general rate", "006250"}, {"4b", "0000000008000"},
                                     {"5a", "0000000020000"}, {"food rate", "001000"}, {"5b", "0000000000200"}});
    // PST-2 line 1: 1,234.6 gallons of gasohol at 0.10 = 123.46, so 123; line 3: 400 other gallons at 0.05
    // = 20, its IBT number typed without the hyphen.
    const Values fuel1 = with(sample(), {{"reseller name", QStringLiteral("Fuel One").leftJustified(60)},
                                         {"reseller IBT", "11112222"}, {"gasohol gallons", "000001235"},
                                         {"gasohol tax", "0000000012300"}, {"total tax", "0000000012300"}});
    // The sequence is 3 although this is the second PST record: the number follows the line of the
    // PST-2 and not the place in the file. The total tax is 20, since this line has no gasohol.
    const Values fuel3 = with(sample(), {{"sequence", "00000003"},
                                         {"reseller name", QStringLiteral("Fuel Three").leftJustified(60)},
                                         {"reseller IBT", "00000000"}, {"other gallons", "000000400"},
                                         {"other tax", "0000000002000"}, {"total tax", "0000000002000"}});
    // The site records come after the schedules and before the PST records. The trailer counts 3
    // sites and 2 PST records. The line count of 10 is 4 records up to the schedules, plus 3, plus
    // 2, plus the transmission trailer.
    expectGolden("st1_multisite.txt", {{fileHeader(kGoldenST1), sample()},
                                       {returnHeader(kGoldenST1, "ST1RTN  "), sample()},
                                       {st1Return(), st1},
                                       {st1Schedules(), st1bCheck()},
                                       {st2Site(), main1},
                                       {st2Site(), shop},
                                       {st2Site(), store},
                                       {pst(), fuel1},
                                       {pst(), fuel3},
                                       {transmissionTrailer(kGoldenST1, Kind::Digits), trailer("00000003", "00000002", false)},
                                       {fileTrailer(kGoldenST1, "00002"), lines(10)}});
}

TEST(GoldenLayoutTest, CompanionFiles) {
    // One companion form with its check file and its debit file. Both files hold the same return
    // record, so one set of values serves them; only the debit record, the debit count and the
    // line count differ.
    struct Case {
        const char* check;
        const char* debitPaid;
        const char* marker;
        const char* returnName;
        const char* form;
        const char* taxType;
        Table record;
        Values values;
        // Digits for the ST-4, whose trailer has a site count even when it is zero, and Blank for
        // the ST-8 and ST-14.
        Kind siteCount;
        // The amount due of the return record in the debit form: 98 for the ST-4, 240 for the ST-8
        // and 29 for the ST-14.
        const char* debitAmount;
    } cases[] = {
        {"st4_check.txt", "st4_debit.txt", kGoldenST4, "ST4RTN  ", "00028", "04230", st4Return(), st4("001000"), Kind::Digits,
         "0000009800"},
        {"st8_check.txt", "st8_debit.txt", kGoldenST8, "ST8RTN  ", "00090", "12008", st8Return(), st8(), Kind::Blank,
         "0000024000"},
        {"st14_check.txt", "st14_debit.txt", kGoldenST14, "ST14RTN ", "00077", "076  ", st14Return(), st14(), Kind::Blank,
         "0000002900"},
    };
    for (const Case& c : cases) {
        for (const bool debitPaid : {false, true}) {
            std::vector<Record> records{{fileHeader(c.marker), sample()},
                                        {returnHeader(c.marker, c.returnName), sample()},
                                        {c.record, c.values}};
            if (debitPaid) records.push_back({debit(c.marker, c.form, c.taxType), debitOf(c.debitAmount)});
            // The zero site count is compared only for the ST-4; in the other two trailers the
            // field is Blank and readsAs passes over it.
            records.push_back({transmissionTrailer(c.marker, c.siteCount), trailer("00000000", "", debitPaid)});
            // Counted before the trailer is added: 4 lines when paid by check, 5 with a debit.
            records.push_back({fileTrailer(c.marker, c.form), lines(int(records.size()))});
            expectGolden(debitPaid ? c.debitPaid : c.check, records);
        }
    }
}

// Two of three sites file the ST-4: the return record leaves its rate to the site records, which carry
// line 1 less line 2 and line 2 of each site (2,020 and 20; 5,000 and 1,200), and the trailer counts them.
TEST(GoldenLayoutTest, MultiSiteST4) {
    // Shared by both site records. The location code differs from the one in the ST-1 site
    // records, so the two sets of site values can't be exchanged.
    const Values site = with(sample(), {{"location code", "01601234"},
                                        {"site line 3", QStringLiteral("Springfield IL").leftJustified(35)},
                                        {"site line 4", QStringLiteral("62701").leftJustified(20)}});
    // 2,020 - 20 = 2,000 dollars taxable. The first address line is exactly 30 characters long and
    // needs no padding.
    const Values alpha = with(site, {{"site code", "001"}, {"site line 1", "A very long first address line"},
                                     {"site line 2", QStringLiteral("Alpha Street").leftJustified(35)},
                                     {"taxable MPEA receipts", "0000000200000"}, {"deductions", "0000000002000"}});
    // 5,000 - 1,200 = 3,800 dollars taxable. As the second site it replaces the sequence number of
    // the sample.
    const Values beta = with(site, {{"sequence", "00000002"}, {"site code", "002"},
                                    {"site line 1", QStringLiteral("Beta Store").leftJustified(30)},
                                    {"site line 2", QStringLiteral("Beta Street").leftJustified(35)},
                                    {"taxable MPEA receipts", "0000000380000"}, {"deductions", "0000000120000"}});
    for (const bool debitPaid : {false, true}) {
        std::vector<Record> records{{fileHeader(kGoldenST4), sample()},
                                    {returnHeader(kGoldenST4, "ST4RTN  "), sample()},
                                    {st4Return(), st4("000000")},
                                    {st7Site(), alpha},
                                    {st7Site(), beta}};
        if (debitPaid) records.push_back({debit(kGoldenST4, "00028", "04230"), debitOf("0000009800")});
        // 2 counts the ST7 records above, that is the sites that file the ST-4 and not all three
        // sites of the client.
        records.push_back({transmissionTrailer(kGoldenST4, Kind::Digits), trailer("00000002", "", debitPaid)});
        // 6 lines when paid by check and 7 with a debit, because of the two site records.
        records.push_back({fileTrailer(kGoldenST4, "00028"), lines(int(records.size()))});
        expectGolden(debitPaid ? "st4_multisite_debit.txt" : "st4_multisite_check.txt", records);
    }
}

// The parser itself finds what it is for: a field moved by one column, a blank in an amount, a day
// that does not exist, a line of the wrong length.
TEST(GoldenLayoutTest, ParserFindsShiftedAndMalformedFields) {
    const QString good = goldenLines("st1_check.txt").value(0);
    // The untouched line has to pass first; otherwise the refusals below could come from something
    // other than the change made to it.
    ASSERT_TRUE(readsAs(good, fileHeader(kGoldenST1), sample()));
    // The blank goes in before column 17, and left(53) cuts the line back to its proper length.
    // The length check therefore can't catch it, only the shifted fields can: the ETIN now starts
    // with a blank and the date with the ETIN's last digit.
    EXPECT_FALSE(readsAs(QString(good).insert(16, QLatin1Char(' ')).left(53), fileHeader(kGoldenST1), sample()));
    // Position 21 is column 22, where the date starts. The expected value is changed along with
    // the line, so the comparison of values agrees and only the check of the kind can refuse it.
    EXPECT_FALSE(readsAs(QString(good).replace(21, 7, QStringLiteral("2021366")), fileHeader(kGoldenST1),
                         with(sample(), {{"today", "2021366"}})));  // 2021 has 365 days
    // 54 characters where the table has 53. The fields themselves all read correctly, so only the
    // length check finds the extra blank.
    EXPECT_FALSE(readsAs(good + QLatin1Char(' '), fileHeader(kGoldenST1), sample()));
    // The third line of the file, the ST-1 return record.
    const QString record = goldenLines("st1_check.txt").value(2);
    EXPECT_FALSE(readsAs(QString(record).replace(305, 13, QStringLiteral("   1065000.00")), st1Return(), st1Check()));
    // Columns 101-108 hold the period start. The expected value is set to the same 31 February,
    // which leaves the calendar check alone to refuse the line.
    EXPECT_FALSE(readsAs(QString(record).replace(100, 8, QStringLiteral("20210231")), st1Return(),
                         with(st1Check(), {{"period start", "20210231"}})));
}

}  // namespace
}  // namespace vesk::test
