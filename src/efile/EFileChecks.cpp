// The checks before e-filing and the confirmation.
#include "efile/EFileChecks.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <functional>

#include "book/NumberFormat.h"
#include "clients/ClientSites.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/Recordset.h"
#include "efile/EFileCells.h"
#include "efile/EFileCommand.h"
#include "efile/EFileSet.h"
#include "efile/ReturnTail.h"
#include "efile/Transmission.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "printing/FigureCheck.h"
#include "worksheet/LiabilityPeriod.h"

namespace vesk::efile {

namespace {

using namespace ecells;

// Message lines are parted by a carriage return alone, here and in the texts built by lines().
const QChar kCR(u'\r');
constexpr char kNotEFiled[] = "Return has NOT been eFiled!";

// Joins the parts with one line break between neighbours, so an empty part shows as a blank line.
// A list ending in "" followed by one more kCR leaves one blank line before whatever is added
// next.
QString lines(std::initializer_list<const char*> parts) {
    QStringList l;
    for (const char* p : parts) l << QString::fromLatin1(p);
    return l.join(kCR);
}

// The setting's name fills the %1 of the text. focusReturn is false because the remedy lies in
// Settings and not on the return.
Refusal settingsRefusal(const char* title, const char* setting) {
    return {QString::fromLatin1(title),
            QStringLiteral("Need to have eFile %1 entered in Settings.").arg(QString::fromLatin1(setting)) + kCR +
                QStringLiteral("Can't eFile any returns without it!") + kCR + kCR + QString::fromLatin1(kNotEFiled),
            false};
}

// A value the e-file records cannot carry as it stands: what it is, what is wrong, how to mend it.
Refusal valueRefusal(const QString& what, const QString& problem, const QString& fix, bool focusReturn = false) {
    // The first line reads as one sentence made of `what` and `problem`, with the full stop added
    // here: "The taxpayer's signer name" and "is empty" give "The taxpayer's signer name is
    // empty." Callers therefore pass a problem that starts with its verb and has no closing stop.
    return {QStringLiteral("Value can't be eFiled"),
            what + QLatin1Char(' ') + problem + QLatin1Char('.') + kCR + fix + kCR + kCR + QString::fromLatin1(kNotEFiled),
            focusReturn};
}

// The length must match exactly, and only the characters 0 to 9 count. QChar::isDigit would also
// let through digits of other scripts.
bool allDigits(const QString& s, int length) {
    if (s.size() != length) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// True for an empty string as well as for one of blanks only. The length checks below use it on
// the part past the limit, so trailing blanks do not make a value too long.
bool blankText(const QString& s) { return s.trimmed().isEmpty(); }


std::optional<Refusal> dueDateRefusal() {
    // The due date as the period texts write it ("DEC 20, 2021").
    const std::optional<QDate> due = dueDateOf(gbl().gblDueDateText);
    if (!due)
        return valueRefusal(QStringLiteral("The due date of the liability period"), QStringLiteral("is not a date"),
                            QStringLiteral("Set the liability period again with Dates."));
    // daysTo is negative once the due date has passed. With a due date of DEC 20, 2021, NOV 29,
    // 2022 gives -344 and still passes; NOV 30, 2022 gives -345 and is refused. The count runs
    // from the due date, not from the end of the period.
    if (today().daysTo(*due) < -344)
        return Refusal{QStringLiteral("Liability too old to eFile"),
                       lines({"Liability period is over a year old.", "Must paper file this return.", ""}) + kCR +
                           QString::fromLatin1(kNotEFiled),
                       false};
    return std::nullopt;
}

// `state` stands on a line of its own and finishes the sentence "has already been", so it must
// start with the participle, as in "Accepted." `lastLine` lets each caller word the closing line.
Refusal sameReturnRefusal(const char* state, const char* lastLine) {
    return {QStringLiteral("Can't eFile 2 returns for same client"),
            lines({"A return for the same Client and", "same liability period has already been ", state, "", lastLine}),
            true};
}

// ---- Figures of the e-files that the records carry without a sign.

struct Figure {
    // The label is what the user reads in the refusal, so it names the form and line as printed on
    // the return and not the cell.
    const char* label;
    const char* cells;  // one cell, or two joined by "+"
    // Applies to the rows that give no limit of their own. The limits are all nines, the largest
    // value that many digits can hold, and figureRefusal compares them with the rounded amount.
    double limit = 99999999999.0;  // the largest whole number the field holds
};

constexpr double kGallonLimit = 999999999.0;
constexpr double kCountLimit = 9999999999999.0;

// The ST-1's unsigned figures: the front page (line 20 carries a sign; lines 23 and 25 follow it) and
// Schedules A and B.
constexpr Figure kST1Figures[] = {
    {"ST-1 Step 1 A (alcoholic liquor purchases)", "D8"}, {"ST-1 line 1 (total receipts)", "J8"},
    {"ST-1 line 2 (deductions)", "H15"}, {"ST-1 line 3 (taxable receipts)", "J9"}, {"ST-1 line 4a", "F18"},
    {"ST-1 line 4b", "H18"}, {"ST-1 line 5a", "F20"}, {"ST-1 line 5b", "H20"}, {"ST-1 line 6a", "F22"},
    {"ST-1 line 6b", "H22"}, {"ST-1 line 7a", "F24"}, {"ST-1 line 7b", "H24"}, {"ST-1 line 8a", "F26"},
    {"ST-1 line 8b", "H26"}, {"ST-1 line 9 (tax due on receipts)", "H27"}, {"ST-1 line 10 (discount)", "H28"},
    {"ST-1 line 11", "H29"}, {"ST-1 line 12a", "F31"}, {"ST-1 line 12b", "H31"}, {"ST-1 line 13a", "F33"},
    {"ST-1 line 13b", "H33"}, {"ST-1 line 14a", "F35"}, {"ST-1 line 14b", "H35"}, {"ST-1 line 15", "H36"},
    {"ST-1 line 16", "H37"}, {"ST-1 line 16a", "H38"}, {"ST-1 line 17 (prepaid tax)", "H39"},
    {"ST-1 line 18 (quarter-monthly payments)", "H40"}, {"ST-1 line 19 (total prepayments)", "H41"},
    {"ST-1 line 21 (E911 surcharge)", "H43"}, {"ST-1 line 22 (excess tax collected)", "H44"},
    {"ST-1 line 24 (credit memorandum)", "H46"},
    {"Schedule A line 1", "H9+H10"}, {"Schedule A line 2", "H11+H12"}, {"Schedule A line 3", "H13"},
    {"Schedule A line 4 (resale)", "D10"}, {"Schedule A line 5", "D11"}, {"Schedule A line 6", "D12"},
    {"Schedule A line 7", "D13"}, {"Schedule A line 8", "D14"}, {"Schedule A line 9", "D15"},
    {"Schedule A line 10a", "D16"}, {"Schedule A line 10b", "D17"}, {"Schedule A line 11a", "D18"},
    {"Schedule A line 11b", "D19"}, {"Schedule A line 12", "D20"}, {"Schedule A line 13", "D21"},
    {"Schedule A line 14 (uncollectible debt)", "D22"}, {"Schedule A line 15 (sales of service)", "D23"},
    {"Schedule A line 16 (other deductions)", "D24"}, {"Schedule A line 17", "D25"},
    {"Schedule A gasoline gallons", "B26", kGallonLimit}, {"Schedule A gasoline", "D26"},
    {"Schedule A gasohol gallons", "B27", kGallonLimit}, {"Schedule A gasohol", "D27"},
    {"Schedule A diesel gallons", "B28", kGallonLimit}, {"Schedule A diesel", "D28"},
    {"Schedule A dieselhol gallons", "B29", kGallonLimit}, {"Schedule A dieselhol", "D29"},
    {"Schedule A LNG gallons", "B30", kGallonLimit}, {"Schedule A LNG", "D30"},
    {"Schedule A line 28 (total Section 2)", "D32"}, {"Schedule A line 29 (total deductions)", "D34"},
    {"Schedule B line 1", "BR118"}, {"Schedule B line 2a", "BP120"}, {"Schedule B line 2b", "BR120"},
    {"Schedule B line 4", "BR122"}, {"Schedule B line 5a", "BP124"}, {"Schedule B line 5b", "BR124"},
    {"Schedule B line 7", "BR126"}, {"Schedule B line 8", "BR128"}, {"Schedule B line 9", "BR129"},
    {"Schedule B line 10", "BR130"},
};

// Read only when the ST-4 is among the companion forms handed to layoutRefusal, as the tables for
// the ST-8 and ST-14 are for theirs. A figure on a form that is not filed therefore cannot stop
// the return.
constexpr Figure kST4Figures[] = {
    {"ST-4 line 1 (MPEA receipts)", "D39"}, {"ST-4 line 2 (deductions)", "D40"},
    {"ST-4 line 3 (taxable MPEA receipts)", "D41"}, {"ST-4 line 4 (MPEA tax)", "D42"},
    {"ST-4 line 5 (discount)", "D43"}, {"ST-4 line 6 (MPEA due on receipts)", "D44"},
    {"ST-4 line 12 (excess MPEA collected)", "D50"}, {"ST-4 line 13 (total)", "D51"},
    {"ST-4 line 14 (credit memorandum)", "D52"}, {"ST-4 line 15 (payment due)", "D53"},
};

// The three tire counts have a wider limit than the money lines, which keep the default.
constexpr Figure kST8Figures[] = {
    {"ST-8 line 1 (tires sold)", "B165", kCountLimit}, {"ST-8 line 2 (deductible tires)", "C165", kCountLimit},
    {"ST-8 line 3 (tires subject to the fee)", "D165", kCountLimit}, {"ST-8 line 4 (tire fee collected)", "E165"},
    {"ST-8 line 5 (collection allowance)", "F165"}, {"ST-8 line 6 (net amount due)", "B166"},
    {"ST-8 line 8 (total)", "C166"}, {"ST-8 line 9 (credit memorandum)", "D166"},
    {"ST-8 line 10 (payment due)", "E166"},
};

constexpr Figure kST14Figures[] = {
    {"ST-14 line 1 (total receipts)", "N40"}, {"ST-14 line 2 (deductions)", "O40"},
    {"ST-14 line 3 (taxable receipts)", "BN159"}, {"ST-14 line 4 (tax due)", "BN160"},
    {"ST-14 line 5 (discount)", "BN161"}, {"ST-14 line 6 (payment due)", "BN163"},
};

// Adds the cells named in the text: "H9+H10" is split at the plus sign and gives the sum of H9 and
// H10, while "D8" gives the one cell. The plus is the only operator understood, and blanks around
// it would become part of the cell name.
double figureValue(const book::Workbook& book, const char* cells) {
    double sum = 0;
    for (const QString& part : QString::fromLatin1(cells).split(QLatin1Char('+'))) sum += book.number(part);
    return sum;
}

// Groups thousands and shows two decimals whatever the locale of the machine: -1234 becomes
// "-1,234.00".
QString shownAmount(double x) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(x, 'f', 2); }

// Walks the table in order and reports the first figure that does not fit, so the order of the
// rows decides which of several bad figures the user sees first.
std::optional<Refusal> figureRefusal(const book::Workbook& book, std::span<const Figure> figures) {
    for (const Figure& f : figures) {
        // Rounding comes after the cells are added, so two cells of 0.4 make 0.8 and count as 1.
        // Halves round away from zero: -0.5 becomes -1 and is refused, while -0.4 becomes zero and
        // passes.
        const double x = std::round(figureValue(book, f.cells));
        const QString what = QString::fromLatin1(f.label);
        if (x < 0)
            return valueRefusal(what, QStringLiteral("is below zero (%1)").arg(shownAmount(x)),
                                QStringLiteral("The eFile has no place for a negative amount on this line. Correct the "
                                               "return, or change the client's Type of Filing to Paper Return and "
                                               "file a paper return."),
                                true);
        if (x > f.limit)
            return valueRefusal(what, QStringLiteral("is too large for the eFile (%1)").arg(shownAmount(x)),
                                QStringLiteral("Correct the return, or file a paper return."), true);
    }
    return std::nullopt;
}

// Lines 23 and 25 go as zeros when below zero, which the gateway reads with the sign of line 20; below
// zero without a negative line 20 they would be sent as a figure the return does not print.
std::optional<Refusal> totalsRefusal(const book::Workbook& book) {
    if (std::round(cellNumber(book, WorksheetLines::kLine20)) < 0) return std::nullopt;
    constexpr Figure totals[] = {{"ST-1 line 23 (total tax due)", "H45"}, {"ST-1 line 25 (payment due)", "H47"}};
    return figureRefusal(book, totals);
}

// A rate the records write as "0" and five decimals.
std::optional<Refusal> rateRefusal(const book::Workbook& book) {
    // The food rate is kept in the workbook as one plus the rate, so 1 is taken off before the
    // test: 1.01 stands for 0.01.
    const struct {
        const char* label;
        double rate;
    } rates[] = {{"The general merchandise rate of ST-1 line 4", cellNumber(book, WorksheetLines::kGeneralRate)},
                 {"The food, drug and medical appliance rate of ST-1 line 5", cellNumber(book, WorksheetLines::kFoodRatePlusOne) - 1}};
    for (const auto& r : rates) {
        const double scaled = r.rate * 100000;
        // Scaling by 100000 turns five decimals into a whole number: 0.0625 gives 6250 and passes,
        // 0.062505 gives 6250.5 and is refused. The small tolerance absorbs binary rounding, such
        // as the remainder left by 1.01 - 1. Writing the range test as a negation also refuses a
        // value that is not a number, for which both comparisons are false.
        if (!(r.rate >= 0 && r.rate < 1) || std::fabs(scaled - std::round(scaled)) > 1e-6)
            return valueRefusal(QString::fromLatin1(r.label),
                                QStringLiteral("(%1) is not a rate the eFile can carry").arg(r.rate, 0, 'g', 10),
                                QStringLiteral("Check the client's location and rate code in Client Setup."), true);
    }
    return std::nullopt;
}

// Checks texts from the globals first and then texts from the workbook, stopping at the first that
// does not fit. The workbook checks pass true for focusReturn; those on the globals leave it
// false.
std::optional<Refusal> clientValueRefusal(const book::Workbook& book) {
    const Globals& g = gbl();
    const QString setup = QStringLiteral("Correct it in Client Setup.");
    const QString signer = g.gblTaxPayerSigner;
    if (blankText(signer))
        return valueRefusal(QStringLiteral("The taxpayer's signer name"), QStringLiteral("is empty"),
                            QStringLiteral("Enter the name of the person who signs the return in Client Setup."));
    // Characters past the fortieth matter only if one of them is not blank: a 38-letter name
    // padded to 50 passes, a 41-letter name does not.
    if (signer.size() > 40 && !blankText(signer.mid(40)))
        return valueRefusal(QStringLiteral("The taxpayer's signer name"), QStringLiteral("is longer than 40 characters"),
                            setup);
    if (!allDigits(g.gblEFileSignCode, 6))
        return valueRefusal(QStringLiteral("The client's eFile signature code"), QStringLiteral("must be 6 digits"),
                            QStringLiteral("Enter the taxpayer's signature code in Client Setup."));
    // The preparer's name and phone are tested only when the preparer appears on the client's
    // forms, so a bad entry in Settings does not stop a return that leaves the preparer off.
    if (preparerShown(currentPrepFlag())) {
        if (g.gblEFilePreparerName.size() > 30 && !blankText(g.gblEFilePreparerName.mid(30)))
            return valueRefusal(QStringLiteral("The eFile preparer name in Settings"),
                                QStringLiteral("is longer than 30 characters"), QStringLiteral("Shorten it in Settings."));
        // Settings keep the phone as 10 digits, or as 10 blanks when none was entered; the records
        // carry either as it stands.
        const QString& phone = g.gblEFilePreparerPhone;
        if (!allDigits(phone, 10) && !(phone.size() <= 10 && blankText(phone)))
            return valueRefusal(QStringLiteral("The eFile preparer phone in Settings"),
                                QStringLiteral("must be 10 digits with the area code, or left empty"),
                                QStringLiteral("Enter it in Settings, or leave the preparer off the client's forms."));
    }
    // The cell holds the number without the dash that the message shows, so 1234-5678 must arrive
    // here as 12345678.
    if (!allDigits(cellText(book, BF206), 8))
        return valueRefusal(QStringLiteral("The client's IBT number"), QStringLiteral("must be 8 digits, as 1234-5678"),
                            setup, true);
    // Both dates must be eight digits. The debit record gives the period end exactly eight
    // columns, so an empty or shorter text would not fill them.
    if (!allDigits(cellText(book, PeriodCells::kStart), 8) || !allDigits(cellText(book, PeriodCells::kEnd), 8))
        return valueRefusal(QStringLiteral("The liability period"), QStringLiteral("has no start or end date"),
                            QStringLiteral("Set the liability period again with Dates."), true);
    const struct {
        const char* label;
        Cell cell;
    } addresses[] = {{"Address line 3 of the client", BF261}, {"Address line 4 of the client", BF262}};
    for (const auto& a : addresses)
        if (cellText(book, a.cell).size() > 35)
            return valueRefusal(QString::fromLatin1(a.label), QStringLiteral("is longer than 35 characters"),
                                QStringLiteral("Shorten it in Client Setup."), true);
    return std::nullopt;
}

// Applies to debit payments only; with another payment method the bank fields may hold anything.
// The limits are the widths of the debit record: 9 for the routing number, 17 for the account
// number, 45 for the name and one letter for the account type. Bank details left empty or blank
// have a message of their own in bankDataRefusal, which both check sequences run before this.
std::optional<Refusal> bankRefusal() {
    const Globals& g = gbl();
    if (g.gblTypeOfPmt != QLatin1String("Debit")) return std::nullopt;
    const QString fix = QStringLiteral("Edit client and correct the bank info, or choose a different Payment Method.");
    if (!allDigits(g.gblBankRoutingNum, 9))
        return valueRefusal(QStringLiteral("The client's bank routing number"), QStringLiteral("must be 9 digits"), fix);
    if (g.gblBankAcctNum.size() > 17 && !blankText(g.gblBankAcctNum.mid(17)))
        return valueRefusal(QStringLiteral("The client's bank account number"),
                            QStringLiteral("is longer than 17 characters"), fix);
    if (g.gblBankAcctName.size() > 45 && !blankText(g.gblBankAcctName.mid(45)))
        return valueRefusal(QStringLiteral("The client's bank account name"),
                            QStringLiteral("is longer than 45 characters"), fix);
    if (g.gblBankAcctType != QLatin1String("C") && g.gblBankAcctType != QLatin1String("S"))
        return valueRefusal(QStringLiteral("The client's bank account type"),
                            QStringLiteral("must be Checking or Savings"), fix);
    return std::nullopt;
}

}  // namespace

// Runs from the printed figures through the client, bank and rate values to the figures of the
// ST-1 and then of each companion form, and returns the first refusal. Only the forms listed in
// `companions` are looked at, so the caller must pass those that belong to this workbook.
std::optional<Refusal> layoutRefusal(const book::Workbook& book, const QList<CompanionForm>& companions) {
    // The return is printed as it is filed: a figure no form can carry stops the filing too.
    if (const auto unfit = printing::findUnfitFigure(book))
        return Refusal{QStringLiteral("Return Not eFiled"), printing::unfitFigureText(*unfit, QString::fromLatin1(kNotEFiled)),
                       true};
    if (auto r = clientValueRefusal(book)) return r;
    if (auto r = bankRefusal()) return r;
    if (auto r = rateRefusal(book)) return r;
    if (auto r = figureRefusal(book, kST1Figures)) return r;
    if (auto r = totalsRefusal(book)) return r;
    for (CompanionForm form : companions) {
        // A form other than ST4 or ST8 is checked against the ST-14 table, so a further companion
        // form needs its own case here. The spans are spelled out because the three arrays differ
        // in length and so in type.
        const std::span<const Figure> figures = form == CompanionForm::ST4   ? std::span<const Figure>(kST4Figures)
                                                : form == CompanionForm::ST8 ? std::span<const Figure>(kST8Figures)
                                                                             : std::span<const Figure>(kST14Figures);
        if (auto r = figureRefusal(book, figures)) return r;
    }
    return std::nullopt;
}

namespace {

// The filing type comes first, so a client set to paper is told so before any missing setting is
// mentioned. The three settings are tested by length alone, and an empty one fails that test too.
std::optional<Refusal> filingSettingsRefusal() {
    const Globals& g = gbl();
    if (g.gblFilingType != QLatin1String("eFile"))
        return Refusal{QStringLiteral("Can't eFile if Paper Return in Client Setup"),
                       lines({"Client Setup says Paper Return.", "Need to change Type of Filing to eFile Return",
                              "in Client Setup.", "", kNotEFiled}),
                       false};
    if (g.gblEFIN.size() != 6) return settingsRefusal("No EFIN in Settings", "EFIN");
    if (g.gblETIN.size() != 5) return settingsRefusal("No ETIN in Settings", "ETIN");
    if (g.gblEFilePassword.size() != 6) return settingsRefusal("No Password in Settings", "Password");
    return std::nullopt;
}

// The forms of the return sent before: each form's pending marker in the data folder or, once
// accepted, in the tax year's archive. A return of which no form goes now is refused; otherwise the
// forms held back are named before the question.
std::optional<Refusal> earlierEFileRefusal(const book::Workbook& book, const QList<CompanionForm>& companions,
                                           const char* lastLine) {
    // Refuses only when every form is held back. If the ST-1 was accepted but the ST-4 has no
    // marker, this returns nothing and the filing goes on with the ST-4.
    return nothingToSendRefusal(formsToSend(book, companions), lastLine);
}

// "ST-1", "ST-1 and ST-4", "ST-1, ST-4 and ST-8".
QString spokenList(QStringList items) {
    // The list must hold at least one item, since takeLast needs one. It is taken by value, so the
    // caller's list keeps its last item. A single item comes back unchanged, without "and".
    const QString last = items.takeLast();
    return items.isEmpty() ? last : items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// "Forms Already eFiled": the forms of the return not sent again, and the ones that go.
void tellFormsHeld(const FormsToSend& forms) {
    // Only informs, with nothing to choose; the question whether to transmit follows in
    // refuseOrConfirm. `going` is not empty here because a return with no form left to send has
    // already been refused.
    QStringList held, going;
    for (const QString& form : forms.pending) held << form + QStringLiteral(": transmitted, waiting for its acknowledgment.");
    for (const QString& form : forms.accepted) held << form + QStringLiteral(": Accepted.");
    if (forms.st1) going << QStringLiteral("ST-1");
    for (CompanionForm form : forms.companions) going << formFiles(eFileFormOf(form)).formType;
    MsgBox(QStringLiteral("Some forms of this return have already been transmitted for the same Client and "
                          "liability period. They are not transmitted again:") +
               kCR + kCR + held.join(kCR) + kCR + kCR +
               QStringLiteral("Only the %1 will be eFiled now.").arg(spokenList(going)),
           vbOKOnly + vbInformation, QStringLiteral("Forms Already eFiled"));
}

std::optional<Refusal> negativeAmountRefusal(const book::Workbook& book) {
    // -0.5 is the point from which std::round gives -1, so this agrees with figureRefusal about
    // what counts as negative. It runs before the figure tables in firstRefusal, so these two
    // lines get this general text and not the one that names the line.
    if (cellNumber(book, WorksheetLines::kLine24CreditMemo) <= -0.5 || cellNumber(book, WorksheetLines::kLine4a) <= -0.5)
        return Refusal{QStringLiteral("Can't eFile return with negative amounts."),
                       lines({"Cannot eFile a return with negative", "amounts on the ST-1.  If you need to file ",
                              "a return with negative amounts, change the", "client's Type of Filing to Paper Return and ",
                              "file a paper return.", "", kNotEFiled}),
                       true};
    return std::nullopt;
}

// A deduction of Schedule A line 15 (Service) or 16 (Other) without its description.
std::optional<Refusal> descriptionRefusal(const book::Workbook& book, bool other) {
    // Both messages share this ending. It starts in mid-sentence, because the line before it ends
    // with "You need to add a text".
    const char* const tail[] = {"description for it before efiling. ", "", "You can also set a default for",
                                "this in the client's setup so you ", "don't have to type it in each return.", "", kNotEFiled};
    QStringList tailLines;
    for (const char* t : tail) tailLines << QString::fromLatin1(t);
    if (!other && cellNumber(book, WorksheetLines::kSalesOfService) > 0 && cellText(book, DeductionTextCells::kServiceNames).isEmpty())
        return Refusal{QStringLiteral("Need text description for Service."),
                       lines({"You have an amount for Sales of Service ", "Sched A Line 15. You need to add a text "}) +
                           kCR + tailLines.join(kCR),
                       true};
    if (other && cellNumber(book, WorksheetLines::kOtherDeductions) > 0 && cellText(book, DeductionTextCells::kAttachedSchedules).isEmpty())
        return Refusal{QStringLiteral("Need text description for 'Other'."),
                       lines({"You have an amount for 'Other' Deduction ", "Sched A Line 16. You need to add a text "}) +
                           kCR + tailLines.join(kCR),
                       true};
    return std::nullopt;
}

std::optional<Refusal> bankDataRefusal() {
    const Globals& g = gbl();
    if (g.gblTypeOfPmt != QLatin1String("Debit")) return std::nullopt;
    // A field counts as missing when it is empty or consists of exactly its full width in blanks,
    // which is how a padded but unfilled value looks.
    const auto missing = [](const QString& v, int width) { return v.isEmpty() || v == QString(width, QLatin1Char(' ')); };
    if (missing(g.gblBankRoutingNum, 9) || missing(g.gblBankAcctNum, 17) || missing(g.gblBankAcctName, 45))
        return Refusal{QStringLiteral("Need bank info to include payment."),
                       lines({"Cannot include debit payment with return ",
                              "without bank info. Edit client and add bank info ",
                              "or choose different Payment Method.", "", kNotEFiled}),
                       true};
    return std::nullopt;
}

std::optional<Refusal> prepaidTaxRefusal(const book::Workbook& book) {
    const double line17 = cellNumber(book, WorksheetLines::kLine17PrepaidTax);
    if (line17 > 0 && std::nearbyint(cellNumber(book, PST2Block::kTotal)) != std::nearbyint(line17))
        return Refusal{QStringLiteral("Can't eFile with incorrect PST-2 info"),
                       lines({"There is Prepaid Sales Tax (Line 17)", "on this return, but it doesn't match PST-2 info. ",
                              "Enter matching PST-2 info before eFiling.", "", kNotEFiled}),
                       true};
    return std::nullopt;
}

// A figure of one site that its own record carries without a sign (the ST-2 site records, and the ST7
// records of a multi-site ST-4): the consolidated return can add up above zero while a site is below.
std::optional<Refusal> siteFigureRefusal(const QList<CompanionForm>& companions) {
    // Rounds as figureRefusal does, so -0.4 passes for a site as it does for the whole return. The
    // message names the site, since the consolidated figures do not show which one is at fault.
    const auto below = [](const QString& site, const QString& line, double amount) -> std::optional<Refusal> {
        const double whole = std::round(amount);
        if (whole >= 0) return std::nullopt;
        return valueRefusal(QStringLiteral("Site \"%1\": %2").arg(site, line),
                            QStringLiteral("is below zero (%1)").arg(shownAmount(whole)),
                            QStringLiteral("The eFile has no place for a negative amount on a site's line. Correct the "
                                           "site in Calc ST-2 Sites, or change the client's Type of Filing to Paper "
                                           "Return and file a paper return."),
                            true);
    };
    // A field that is null in the database counts as zero and so passes.
    const auto amount = [](const dao::Recordset& rs, const char* field) {
        return NzValue(rs.value(QString::fromLatin1(field)), 0).toDouble();
    };
    static constexpr struct {
        const char* field;
        const char* line;
    } kSiteLines[] = {{"ST1_4a", "ST-2 line 4a"}, {"ST1_4b", "ST-2 line 4b"}, {"ST1_5a", "ST-2 line 5a"},
                      {"ST1_5b", "ST-2 line 5b"}, {"ST1_8a", "ST-2 line 8a"}, {"ST1_8b", "ST-2 line 8b"}};
    // Each site as the records read it; a site that was current stays current.
    const auto eachSite = [](dao::Recordset* rs, const std::function<std::optional<Refusal>(const dao::Recordset&)>& check) {
        std::optional<Refusal> found;
        if (!rs || rs->recordCount() == 0) return found;
        const std::optional<dao::Bookmark> current = rs->hasCurrent() ? std::optional(rs->bookmark()) : std::nullopt;
        for (rs->moveFirst(); !rs->eof() && !found; rs->moveNext()) found = check(*rs);
        if (current) rs->setBookmark(*current);
        return found;
    };
    // The site lines of the ST-2 are checked in any case, since the ST-1 of a multi-site return
    // always goes with them; the ST-4 sites follow only under the condition below.
    if (auto r = eachSite(rsClientSites(), [&](const dao::Recordset& site) -> std::optional<Refusal> {
            const QString name = site.value(QStringLiteral("SiteName")).toString();
            for (const auto& l : kSiteLines)
                if (auto r = below(name, QString::fromLatin1(l.line), amount(site, l.field))) return r;
            return std::nullopt;
        }))
        return r;
    // A multi-site ST-4 reports each of its sites in an ST7 record of its own.
    if (!companions.contains(CompanionForm::ST4) || gbl().gblST4MultiSite != QLatin1String("yes")) return std::nullopt;
    return eachSite(rsST4Sites(), [&](const dao::Recordset& site) -> std::optional<Refusal> {
        const QString name = site.value(QStringLiteral("SiteName")).toString();
        const double line1 = amount(site, "ST4_1"), line2 = amount(site, "ST4_2");
        if (auto r = below(name, QStringLiteral("ST-4 line 2 (deductions)"), line2)) return r;
        return below(name, QStringLiteral("ST-4 line 3 (taxable MPEA receipts)"), line1 - line2);
    });
}

// Shows the refusal, or asks "Transmit Return?"; gblEFileNow is cleared unless the answer is Yes.
// Before the question, the forms of the set held back (`forms`) are named.
CheckOutcome refuseOrConfirm(const std::optional<Refusal>& r, const FormsToSend& forms) {
    Globals& g = gbl();
    // A refusal ends here without the question, and `forms` is not used. focusReturn decides
    // between the two stopped outcomes, which tell the caller whether the remedy is on the open
    // return.
    if (r) {
        MsgBox(r->text, vbOKOnly, r->title);
        g.gblEFileNow = false;
        return r->focusReturn ? CheckOutcome::StoppedOnReturn : CheckOutcome::Stopped;
    }
    if (forms.someHeld()) tellFormsHeld(forms);
    // Yes is the default button, so pressing Enter starts the filing. Closing the question or
    // answering No counts as declined, which the caller can tell apart from a refusal.
    if (MsgBox(QStringLiteral("Are you sure you want to eFile this") + kCR + QStringLiteral("Sales Tax return now?"),
               vbYesNo + vbQuestion + vbDefaultButton1, QStringLiteral("Transmit Return?")) != vbYes) {
        g.gblEFileNow = false;
        return CheckOutcome::Declined;
    }
    return CheckOutcome::Go;
}

}  // namespace

// Sorts the ST-1 and then each companion form by its marker. Forms to send end up in `st1` and
// `companions`, held ones as form type names in `pending` or `accepted`. The order of `companions`
// is kept, and it is the order in which tellFormsHeld lists them.
FormsToSend formsToSend(const book::Workbook& openReturn, const QList<CompanionForm>& companions) {
    const PendingName name = pendingNameOf(openReturn);
    FormsToSend forms;
    // Files the form as going, or names it among the held.
    const auto goes = [&](EFileForm form) {
        const QString formType = formFiles(form).formType;
        // The marker name is built from client, IBT number, period end and form type, so each form
        // is held back on its own and the same form of another period does not interfere.
        switch (formMarkerOf(pendingMarkerName(name.clientName, name.ibt, name.periodEnd, formType))) {
        case FormMarker::Pending: forms.pending << formType; return false;
        case FormMarker::Accepted: forms.accepted << formType; return false;
        case FormMarker::None: return true;
        }
        return true;
    };
    forms.st1 = goes(EFileForm::ST1);
    for (CompanionForm form : companions)
        if (goes(eFileFormOf(form))) forms.companions << form;
    return forms;
}

std::optional<Refusal> nothingToSendRefusal(const FormsToSend& forms, const char* lastLine) {
    // One form left to send is enough for no refusal. When none is left, a pending form takes
    // precedence: with the ST-1 accepted and the ST-4 still pending, the message says
    // "transmitted".
    if (!forms.none()) return std::nullopt;
    // One form still waiting for its acknowledgment is named as the pending return.
    if (!forms.pending.isEmpty()) return sameReturnRefusal("transmitted. Can't transmit another one.", lastLine);
    return sameReturnRefusal("Accepted. Can't transmit another one.", lastLine);
}

// The first failing check decides the message, so the order matters. Missing bank info is reported
// before layoutRefusal tests the same fields for their form, and a return already sent is refused
// before its amounts are examined. The companion list is built once, so the marker check and the
// figure check see the same forms.
std::optional<Refusal> firstRefusal(const book::Workbook& book) {
    const QList<CompanionForm> companions = singleSiteCompanions(book);
    if (auto r = filingSettingsRefusal()) return r;
    if (auto r = dueDateRefusal()) return r;
    if (auto r = earlierEFileRefusal(book, companions, "Return has NOT been re-eFiled!")) return r;
    if (auto r = negativeAmountRefusal(book)) return r;
    if (auto r = descriptionRefusal(book, false)) return r;
    if (auto r = descriptionRefusal(book, true)) return r;
    if (auto r = bankDataRefusal()) return r;
    if (auto r = prepaidTaxRefusal(book)) return r;
    return layoutRefusal(book, companions);
}

// The counterpart for a return with several sites: it takes its companion forms from
// multiSiteCompanions and ends with the figures of the single sites. That comes after
// layoutRefusal, so a consolidated figure that does not fit is reported before any site's.
std::optional<Refusal> firstHomeRefusal(const book::Workbook& home) {
    const QList<CompanionForm> companions = multiSiteCompanions(home);
    if (auto r = filingSettingsRefusal()) return r;
    if (auto r = earlierEFileRefusal(home, companions, kNotEFiled)) return r;
    if (auto r = bankDataRefusal()) return r;
    if (auto r = prepaidTaxRefusal(home)) return r;
    if (auto r = descriptionRefusal(home, false)) return r;
    if (auto r = descriptionRefusal(home, true)) return r;
    if (auto r = layoutRefusal(home, companions)) return r;
    return siteFigureRefusal(companions);
}

CheckOutcome RunMainWindowEFileChecks(const book::Workbook& book) {
    // Set before the checks and cleared by refuseOrConfirm on a refusal or a No, so it is still
    // true afterwards only when the outcome is Go.
    gbl().gblEFileNow = true;
    const std::optional<Refusal> r = firstRefusal(book);
    // After a refusal an empty FormsToSend is enough, as it is not read. Otherwise the markers are
    // read again to name the held forms before the question.
    return refuseOrConfirm(r, r ? FormsToSend() : formsToSend(book, singleSiteCompanions(book)));
}

CheckOutcome RunHomeWindowEFileChecks(book::Workbook& home) {
    gbl().gblEFileNow = true;
    // Must come before the checks, which read calculated cells; otherwise they could judge figures
    // from before the last change. This is why the workbook is not const here.
    home.recalc();
    const std::optional<Refusal> r = firstHomeRefusal(home);
    return refuseOrConfirm(r, r ? FormsToSend() : formsToSend(home, multiSiteCompanions(home)));
}

}  // namespace vesk::efile
