// The envelope of the companion e-files: the family values of the ST-4, ST-8 and ST-14 and their
// file header, transmission header, transmission trailer and file trailer.
#include "core/Globals.h"
#include "efile/CompanionEFiles.h"

namespace vesk::efile {

// Gives each companion form its identity and wraps its return in the four envelope records. Every
// writer here asks companionFamily for the form's marker, record name, form number and file, so
// the lines of one e-file agree on them, and then leaves the layout to the shared envelope
// functions. The file header has to come first and the file trailer last, with the ST-4 site
// records written before the transmission trailer that reads their count from gblST7Counter.
EFileFamily companionFamily(CompanionForm form) {
    switch (form) {
    case CompanionForm::ST4:
        return {QStringLiteral("***ST4V1.0***"), QStringLiteral("ST4RTN  "), QStringLiteral("00028"),
                QStringLiteral("ST4eFile.TXT")};
    case CompanionForm::ST8:
        return {QStringLiteral("***ST8V1.0***"), QStringLiteral("ST8RTN  "), QStringLiteral("00090"),
                QStringLiteral("ST8eFile.TXT")};
    // ST-14 leaves the switch for the return below it, so the function yields a value on every
    // path.
    case CompanionForm::ST14:
        break;
    }
    // The longer form name takes one closing star, which keeps the marker at 13 characters like
    // the other two.
    return {QStringLiteral("***ST14V1.0**"), QStringLiteral("ST14RTN "), QStringLiteral("00077"),
            QStringLiteral("ST14eFile.TXT")};
}

QString companionEFilePath(CompanionForm form) { return eFileWorkPath(companionFamily(form).fileName); }

std::int32_t companionDebitAmount(CompanionForm form) {
    const Globals& g = gbl();
    switch (form) {
    case CompanionForm::ST4: return g.gblDebitAmtST4;
    case CompanionForm::ST8: return g.gblDebitAmtST8;
    case CompanionForm::ST14: break;
    }
    return g.gblDebitAmtST14;
}

// The transmission trailer passes this answer on, so it must match whether the caller wrote a
// debit record. An amount of 0 or less gives false even when the payment type is "Debit".
bool companionDebitDue(CompanionForm form) {
    return companionDebitAmount(form) > 0 && gbl().gblTypeOfPmt == QLatin1String("Debit");
}

Status WriteCompanionFileHeader(CompanionForm form, const book::Workbook& book) {
    // Without this reset, a count left by an earlier ST-4 file could reach the trailer of one that
    // has no site records.
    if (form == CompanionForm::ST4) gbl().gblST7Counter = 0;
    return writeFileHeader(companionFamily(form), book);
}

Status WriteCompanionReturnHeader(CompanionForm form, const book::Workbook& book) {
    return writeReturnHeader(companionFamily(form), book);
}

Status WriteCompanionTransmissionTrailer(CompanionForm form, const book::Workbook& book) {
    const Globals& g = gbl();
    const QString blanks(8, QLatin1Char(' '));
    const EFileFamily family = companionFamily(form);
    TrailerFields fields{family.marker, QStringLiteral("00000001"), blanks, blanks, blanks, companionDebitDue(form)};
    // The ST-4 counts its site records: none for a single-site return or a single ST-4 site.
    if (form == CompanionForm::ST4)
        fields.siteRecords = countField(g.gblMultiLocFlag != 0 && g.gblST7Counter >= 2 ? g.gblST7Counter : 0);
    return writeTransmissionTrailer(family, book, fields);
}

Status WriteCompanionFileTrailer(CompanionForm form) { return writeFileTrailer(companionFamily(form)); }

}  // namespace vesk::efile
