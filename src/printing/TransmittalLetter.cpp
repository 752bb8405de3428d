// The transmittal letter of a single-site and of a multi-site client's return.
#include "printing/TransmittalLetter.h"

#include <cmath>
#include <memory>

#include "book/Workbook.h"
#include "clients/ScratchWorkbook.h"
#include "core/Globals.h"
#include "platform/Paths.h"
#include "worksheet/LiabilityPeriod.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/WorksheetHooks.h"
#include "platform/IgnoreFailure.h"

namespace vesk::printing {

namespace {

constexpr int kBodyTop = 101;
constexpr int kBodyLines = 12;
constexpr int kLetterColB = 2, kLetterColC = 3, kLetterColD = 4, kLetterColE = 5;
constexpr int kST4Row = 93, kST14Row = 94, kST8Row = 95;

bool showsDollar(const book::Workbook& letter, int row) { return letter.text(row, kLetterColC) == QLatin1String("$"); }

// Writes the companion payment text into E of `row` when its C cell shows "$".
void fillCompanionRow(book::Workbook& letter, int row) {
    if (!showsDollar(letter, row)) return;
    const Globals& g = gbl();
    if (const auto text = companionPaymentText(g.gblFilingType, g.gblTypeOfPmt)) letter.setText(row, kLetterColE, *text);
}

// The multi-site ST-8 amount: "  -0-" for 0 or a text that is no number, else the whole amount (halves to
// the even neighbour) without thousands separators and with ".00".
QString st8AmountText(const book::Workbook& home) {
    const book::Value v = home.value(166, kLetterColE);
    double amount = 0;
    if (v.isNumber()) {
        amount = v.number();
    } else {
        bool ok = false;
        amount = home.text(166, kLetterColE).trimmed().remove(QLatin1Char(',')).toDouble(&ok);
        if (!ok) amount = 0;
    }
    const double whole = std::nearbyint(amount);  // the default rounding mode sends halves to the even neighbour
    if (whole == 0) return QStringLiteral("  -0-");
    return QString::number(whole, 'f', 0) + QStringLiteral(".00");
}

}  // namespace

std::optional<QString> companionPaymentText(const QString& filingType, const QString& typeOfPmt) {
    if (filingType == QLatin1String("eFile")) {
        if (typeOfPmt == QLatin1String("Debit")) return QStringLiteral("will debit on due date");
        if (typeOfPmt == QLatin1String("EFT")) return QStringLiteral("Do EFT by due date");
        if (typeOfPmt == QLatin1String("Check")) return QStringLiteral("Mail by due date");
        return std::nullopt;
    }
    if (typeOfPmt == QLatin1String("EFT")) return QStringLiteral("Do EFT by due date");
    return std::nullopt;
}

void fillTransmittalBody(book::Workbook& letter) {
    // The hidden window's workbook takes the file in place of all it held; without one a workbook of the
    // moment stands in, so the letter never depends on whether a rate look-up loaded it before.
    std::unique_ptr<book::Workbook> ownScratch;
    book::Workbook* scratch = clients::scratchWorkbook();
    if (!scratch) {
        ownScratch = std::make_unique<book::Workbook>();
        scratch = ownScratch.get();
    }
    scratch->clearRange(book::RangeRef{1, 1, book::kMaxRows, book::kMaxCols}, book::Clear::All);
    const QString path = findFileNoCase(programFolder(), QString::fromLatin1(kTransmittalBodyFile));
    if (!path.isEmpty()) ignoreFailure("an unreadable body leaves the letter without one", scratch->readText(path));

    letter.copyRange(*scratch, book::RangeRef{1, 1, kBodyLines, 1}, kBodyTop, 1);
    if (letter.selectRange(QStringLiteral("TransBody"))) letter.setSelectionFont(QStringLiteral("Arial"), 12);
    letter.selectRange(QStringLiteral("TotReceipts"));

    // The hidden window's unload: its content is gone; the set-up windows' choosers load the template again.
    clients::UnloadProgVarScratchWorkbook();
}

void fillCompanionPaymentTexts(book::Workbook& letter) {
    for (int row : {kST4Row, kST14Row, kST8Row}) fillCompanionRow(letter, row);
}

void fillST2TransmittalLetter(book::Workbook& home) {
    fillTransmittalBody(home);
    fillCompanionRow(home, kST4Row);
    fillCompanionRow(home, kST14Row);
    const Globals& g = gbl();
    if (g.gblST8Default != 0 && returnIsQuarterEnd(home)) {
        home.setText(kST8Row, kLetterColC, QStringLiteral("$"));
        home.setText(kST8Row, kLetterColB, QStringLiteral("ST-8 Amount Due"));
        home.setText(kST8Row, kLetterColD, st8AmountText(home));
        fillCompanionRow(home, kST8Row);
    }
}

void printTransmittalBlock(book::Workbook& letter) {
    const QString area = QString::fromLatin1(kTransmittalPrintArea);
    letter.setPrintArea(area);
    if (worksheetHooks().printWorkbookArea) worksheetHooks().printWorkbookArea(letter, area);
}

void PrintTransmittalLetter(OpenReturns& returns) {
    book::Workbook& letter = returns.current().book();
    fillTransmittalBody(letter);
    if (gbl().gblMultiLocFlag == 0) fillCompanionPaymentTexts(letter);
    printTransmittalBlock(letter);
}

void PrintST2Transmittal(OpenReturn& home) {
    fillST2TransmittalLetter(home.book());
    printTransmittalBlock(home.book());
}

}  // namespace vesk::printing
