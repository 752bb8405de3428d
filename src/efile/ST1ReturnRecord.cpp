// The ST-1 return record (RTN "ST1     "): the front page of the ST-1, the taxpayer's name and address,
// the signer, the telephones and the paid preparer.
#include <array>

#include "core/Databases.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "efile/EFileCells.h"
#include "efile/EFileRecord.h"
#include "efile/RecordTables.h"
#include "efile/ST1EFile.h"
#include "worksheet/Preparer.h"

namespace vesk::efile {

namespace {

using namespace ecells;

constexpr RecordField amount(const char* name, int first, const char* cell) {
    return fromCell(name, first, 13, a1(cell), Pad::Zeros);
}
constexpr RecordField rate(const char* name, int first, const char* cell) {
    return fromCell(name, first, 6, a1(cell), Pad::Zeros);
}

constexpr std::array kST1Return{
    fromCell("version marker", 1, 13, BI200),
    fromCell("record class", 14, 3, BI201),
    fromCell("record name", 17, 8, BI202),
    fromCell("sequence number", 25, 8, BI203, Pad::Zeros),
    computed("form number", 33, 5),
    fromCell("taxpayer ID", 38, 8, BF206),
    fromCell("blanks", 46, 5, BI207),
    fromCell("period end", 51, 8, BI205),
    constant("blanks", 59, 42, ""),
    fromCell("period start", 101, 8, BM200),
    fromCell("period end", 109, 8, BI205),
    computed("code", 117, 2),
    constant("constant 002", 119, 3, "002"),
    fromCell("address line 1", 122, 30, BF259),
    fromCell("address line 2", 152, 30, BF260),
    fromCell("address line 3", 182, 35, BF261),
    fromCell("address line 4", 217, 35, BF262),
    fromCell("address line 5", 252, 30, BF263),
    constant("blanks", 282, 2, ""),
    constant("zeros", 284, 9, "000000000"),
    amount("Step 1 A alcoholic liquor", 293, "BF212"),
    amount("line 1", 306, "BI215"),
    amount("line 2", 319, "BI217"),
    amount("line 3", 332, "BI219"),
    amount("line 4a", 345, "BF224"),
    rate("line 4 rate", 358, "BH224"),
    amount("line 4b", 364, "BI224"),
    amount("line 5a", 377, "BF226"),
    rate("line 5 rate", 390, "BH226"),
    amount("line 5b", 396, "BI226"),
    amount("line 6a", 409, "BF230"),
    rate("line 6 rate", 422, "BH230"),
    amount("line 6b", 428, "BI230"),
    amount("line 7a", 441, "BF232"),
    rate("line 7 rate", 454, "BH232"),
    amount("line 7b", 460, "BI232"),
    amount("line 8a", 473, "BF236"),
    constant("line 8 rate", 486, 6, "000000"),
    amount("line 8b", 492, "BI236"),
    amount("line 9", 505, "BI238"),
    rate("discount rate", 518, "BF242"),
    amount("line 10", 524, "BI242"),
    amount("line 11", 537, "BI244"),
    amount("line 12a", 550, "BK210"),
    constant("line 12 rate", 563, 6, "006250"),
    amount("line 12b", 569, "BM210"),
    amount("line 13a", 582, "BK212"),
    constant("line 13 rate", 595, 6, "001000"),
    amount("line 13b", 601, "BM212"),
    amount("line 14a", 614, "BK214"),
    constant("line 14 rate", 627, 6, "000000"),
    amount("line 14b", 633, "BM214"),
    amount("line 15", 646, "BM216"),
    amount("line 16", 659, "BM220"),
    amount("line 16a", 672, "BM221"),
    amount("line 17", 685, "BM222"),
    amount("line 18", 698, "BM224"),
    amount("line 19", 711, "BM226"),
    fromCell("line 20", 724, 14, a1("BM228")),  // 13 digits and the sign, blank when not negative
    amount("line 21", 738, "BM232"),
    amount("line 22", 751, "BM234"),
    amount("line 23", 764, "BM236"),
    amount("line 24", 777, "BM238"),
    amount("line 25", 790, "BM240"),
    computed("signer first part", 803, 25),
    computed("signer second part", 828, 20),
    computed("signature code", 848, 6),
    constant("blanks", 854, 3, ""),
    computed("taxpayer telephone", 857, 10),
    constant("blanks", 867, 8, ""),
    computed("preparer name", 875, 30),
    computed("preparer telephone", 905, 10),
    constant("blanks", 915, 8, ""),
    constant("blanks", 923, 316, ""),
};

// Returns for periods ending before 31 August 2017 carry the older layout code.
QString layoutCode(const book::Workbook& book) {
    return cellText(book, BI205).toDouble() < 20170831 ? QStringLiteral("07") : QStringLiteral("08");
}

}  // namespace

std::span<const RecordField> st1ReturnFields() { return kST1Return; }

Status WriteST1ReturnRecord(const book::Workbook& book, const QVariant& prepFlag) {
    const Globals& g = gbl();
    // The signer is kept as 40 characters; the gateway takes it in two overlapping parts (1-25, 21-40).
    const QString signer = fitField(g.gblTaxPayerSigner, 40, Pad::Blanks);
    const QString phone = cellText(book, BL246);
    const QString flag = NzValue(prepFlag, QStringLiteral("UseDefault")).toString();
    const bool showPreparer = preparerChoice(flag, g.gblPrepOnForms) != 3;
    const ComputedValues values{
        {QStringLiteral("form number"), g.gblST1FormNo},
        {QStringLiteral("code"), layoutCode(book)},
        {QStringLiteral("signer first part"), signer.left(25)},
        {QStringLiteral("signer second part"), signer.mid(20, 20)},
        {QStringLiteral("signature code"), g.gblEFileSignCode},
        {QStringLiteral("taxpayer telephone"), phone.size() == 10 ? phone : QString()},
        {QStringLiteral("preparer name"), showPreparer ? g.gblEFilePreparerName : QString()},
        {QStringLiteral("preparer telephone"), showPreparer ? g.gblEFilePreparerPhone : QString()},
    };
    return appendRecord(stEFilePath(), layRecord(kST1Return, &book, values));
}

Status WriteST1ReturnRecord(const book::Workbook& book) {
    const auto& rs = databases().rsClient;
    const QVariant prepFlag = rs && rs->hasCurrent() ? rs->value(QStringLiteral("PrepFlag")) : QVariant();
    return WriteST1ReturnRecord(book, prepFlag);
}

}  // namespace vesk::efile
