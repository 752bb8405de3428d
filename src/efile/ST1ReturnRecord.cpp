// The ST-1 return record (RTN "ST1     "): the front page of the ST-1, the taxpayer's name and address,
// the signer, the telephones and the paid preparer.
#include <array>

#include "core/Databases.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "efile/EFileCells.h"
#include "efile/EFileRecord.h"
#include "efile/RecordTables.h"
#include "efile/ReturnTail.h"
#include "efile/ST1EFile.h"
#include "worksheet/Preparer.h"
#include "worksheet/cells/ClientHeaderCells.h"

namespace vesk::efile {

namespace {

using namespace ecells;

// The head covers columns 1 to 121, and the address block joined to it starts at 122. The period
// end stands in it twice, at 51 and at 109, both times from the same cell. The form number and the
// code are computed and must be among the values given to layRecord.
constexpr std::array kST1Head{
    fromCell("version marker", 1, 13, BI200),
    fromCell("record class", 14, 3, BI201),
    fromCell("record name", 17, 8, BI202),
    fromCell("sequence number", 25, 8, BI203, Pad::Zeros),
    computed("form number", 33, 5),
    fromCell("taxpayer ID", 38, 8, BF206),
    fromCell("blanks", 46, 5, BI207),
    fromCell("period end", 51, 8, PeriodCells::kEnd),
    constant("blanks", 59, 42, ""),
    fromCell("period start", 101, 8, PeriodCells::kStart),
    fromCell("period end", 109, 8, PeriodCells::kEnd),
    computed("code", 117, 2),
    constant("constant 002", 119, 3, "002"),
};

constexpr std::array kST1Lines{
    amountField("Step 1 A alcoholic liquor", 293, a1("BF212")),
    amountField("line 1", 306, a1("BI215")),
    amountField("line 2", 319, a1("BI217")),
    amountField("line 3", 332, a1("BI219")),
    amountField("line 4a", 345, a1("BF224")),
    rateField("line 4 rate", 358, a1("BH224")),
    amountField("line 4b", 364, a1("BI224")),
    amountField("line 5a", 377, a1("BF226")),
    rateField("line 5 rate", 390, a1("BH226")),
    amountField("line 5b", 396, a1("BI226")),
    amountField("line 6a", 409, a1("BF230")),
    rateField("line 6 rate", 422, a1("BH230")),
    amountField("line 6b", 428, a1("BI230")),
    amountField("line 7a", 441, a1("BF232")),
    rateField("line 7 rate", 454, a1("BH232")),
    amountField("line 7b", 460, a1("BI232")),
    amountField("line 8a", 473, a1("BF236")),
    constant("line 8 rate", 486, 6, "000000"),
    amountField("line 8b", 492, a1("BI236")),
    amountField("line 9", 505, a1("BI238")),
    rateField("discount rate", 518, a1("BF242")),
    amountField("line 10", 524, a1("BI242")),
    amountField("line 11", 537, a1("BI244")),
    amountField("line 12a", 550, a1("BK210")),
    constant("line 12 rate", 563, 6, "006250"),
    amountField("line 12b", 569, a1("BM210")),
    amountField("line 13a", 582, a1("BK212")),
    constant("line 13 rate", 595, 6, "001000"),
    amountField("line 13b", 601, a1("BM212")),
    amountField("line 14a", 614, a1("BK214")),
    constant("line 14 rate", 627, 6, "000000"),
    amountField("line 14b", 633, a1("BM214")),
    amountField("line 15", 646, a1("BM216")),
    amountField("line 16", 659, a1("BM220")),
    amountField("line 16a", 672, a1("BM221")),
    amountField("line 17", 685, a1("BM222")),
    amountField("line 18", 698, a1("BM224")),
    amountField("line 19", 711, a1("BM226")),
    fromCell("line 20", 724, 14, a1("BM228")),  // 13 digits and the sign, blank when not negative
    amountField("line 21", 738, a1("BM232")),
    amountField("line 22", 751, a1("BM234")),
    amountField("line 23", 764, a1("BM236")),
    amountField("line 24", 777, a1("BM238")),
    amountField("line 25", 790, a1("BM240")),
};

// The order of the parts is the order of the columns, and the start columns 122 and 803 must be
// changed with the parts before them.
constexpr auto kST1Return =
    joinFields(kST1Head, addressBlockFields(122, "address line 1"), kST1Lines, returnTailFields(803));

// Returns for periods ending before 31 August 2017 carry the older layout code.
QString layoutCode(const book::Workbook& book) {
    // The date is compared as a number in the form yyyymmdd: 20170731 gives "07", and 20170831
    // itself already gives "08". A blank or unreadable cell converts to 0 and so gives "07".
    return cellText(book, PeriodCells::kEnd).toDouble() < 20170831 ? QStringLiteral("07") : QStringLiteral("08");
}

}  // namespace

std::span<const RecordField> st1ReturnFields() { return kST1Return; }

// Supplies the computed values of the return's tail; the keys must match the names of its fields.
ComputedValues returnTailValues(const book::Workbook& book, const QVariant& prepFlag) {
    const Globals& g = gbl();
    // The signer is kept as 40 characters; the gateway takes it in two overlapping parts (1-25, 21-40).
    const QString signer = fitField(g.gblTaxPayerSigner, 40, Pad::Blanks);
    // Decided once for both preparer fields, so the name and the telephone are either both filled
    // or both left empty.
    const bool showPreparer = preparerShown(prepFlag);
    // Padding the signer to 40 first gives both parts their full length even for a short name. The
    // parts share characters 21 to 25: left(25) ends with them and mid(20, 20), which counts from
    // 0, begins with them.
    return {
        {QStringLiteral("signer first part"), signer.left(25)},
        {QStringLiteral("signer second part"), signer.mid(20, 20)},
        {QStringLiteral("signature code"), g.gblEFileSignCode},
        {QStringLiteral("taxpayer telephone"), taxpayerTelephone(book)},
        {QStringLiteral("preparer name"), showPreparer ? g.gblEFilePreparerName : QString()},
        {QStringLiteral("preparer telephone"), showPreparer ? g.gblEFilePreparerPhone : QString()},
    };
}

// Returns either exactly ten digits or ten blanks, so that a partial number is not sent.
QString taxpayerTelephone(const book::Workbook& book) {
    const QString blanks(10, QLatin1Char(' '));
    const QString phone = cellText(book, BL246);
    // An empty text passes this loop, and the length test at the end turns it into blanks.
    for (QChar c : phone)
        if (c < u'0' || c > u'9') return blanks;  // fewer digits than 10: the staging text ends in blanks
    // The digits are counted in the client's own phone cell, not in the ten-character text. A
    // number entered with an extension may count 13 digits, and then the result is blanks although
    // the text itself holds ten.
    int digits = 0;
    for (QChar c : cellText(book, ClientHeaderCells::ClientPhone))
        if (c >= u'0' && c <= u'9') ++digits;
    // Ten digits picked out of a longer number are not the client's number.
    return phone.size() == 10 && digits <= 10 ? phone : blanks;
}

// A null flag becomes "UseDefault" and is resolved by preparerChoice together with gblPrepOnForms.
// Only the choice 3 hides the preparer.
bool preparerShown(const QVariant& prepFlag) {
    const QString flag = NzValue(prepFlag, QStringLiteral("UseDefault")).toString();
    return preparerChoice(flag, gbl().gblPrepOnForms) != 3;
}

// Without a client recordset or a current record the result is a null value, which preparerShown
// treats as "UseDefault".
QVariant currentPrepFlag() {
    const auto& rs = databases().rsClient;
    return rs && rs->hasCurrent() ? rs->value(QStringLiteral("PrepFlag")) : QVariant();
}

// The tail's values are completed with the two computed fields of the head, so that one call to
// layRecord fills the whole joined table.
Status WriteST1ReturnRecord(const book::Workbook& book, const QVariant& prepFlag) {
    ComputedValues values = returnTailValues(book, prepFlag);
    values.insert(QStringLiteral("form number"), gbl().gblST1FormNo);
    values.insert(QStringLiteral("code"), layoutCode(book));
    return appendRecord(stEFilePath(), layRecord(kST1Return, &book, values));
}

// For callers without a flag of their own: it takes the one of the current client record.
Status WriteST1ReturnRecord(const book::Workbook& book) { return WriteST1ReturnRecord(book, currentPrepFlag()); }

}  // namespace vesk::efile
