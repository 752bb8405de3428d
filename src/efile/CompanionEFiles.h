// The companion e-files that go with an ST-1: ST4eFile.TXT (the ST-4, MPEA tax), ST8eFile.TXT (the ST-8,
// tire user fee) and ST14eFile.TXT (the ST-14, Chicago soft drink tax). Each is one transmission, its
// lines in this order: FHD, THD, the return record, for a multi-site ST-4 with two or more ST-4 sites
// one ST7 site record per site, the FRM DBT debit record when the form is paid by debit, TTR and FTR.
//
// Every writer reads the shown texts of `book`, the recalculated workbook of the open return (the main
// window's for a single-site client, the ST-2 home window's for a multi-site one), opens its e-file,
// writes one line and closes it again. A failed write comes back as an error status, and the caller
// must not send the file. Values are fitted to their fields, so a value of the wrong width never moves
// the columns after it; the checks before e-filing refuse such values before anything is written.
#pragma once

#include <QVariant>
#include <cstdint>

#include "efile/Envelope.h"

namespace vesk {
namespace dao {
class Recordset;
}
}  // namespace vesk

namespace vesk::efile {

enum class CompanionForm { ST4, ST8, ST14 };

EFileFamily companionFamily(CompanionForm form);
QString companionEFilePath(CompanionForm form);

// The form's debit amount (gblDebitAmtST4, gblDebitAmtST8, gblDebitAmtST14).
std::int32_t companionDebitAmount(CompanionForm form);
// True when the form's e-file carries the debit record: its amount above 0 and gblTypeOfPmt "Debit".
bool companionDebitDue(CompanionForm form);

// FHD: creates the work folder when missing and starts the file afresh.
Status WriteCompanionFileHeader(CompanionForm form, const book::Workbook& book);
// THD.
Status WriteCompanionReturnHeader(CompanionForm form, const book::Workbook& book);
// TTR. The ST-4 trailer of a multi-site return counts the ST7 site records written into the file.
Status WriteCompanionTransmissionTrailer(CompanionForm form, const book::Workbook& book);
// FTR with the number of lines already in the file.
Status WriteCompanionFileTrailer(CompanionForm form);

inline Status WriteST4FileHeader(const book::Workbook& b) { return WriteCompanionFileHeader(CompanionForm::ST4, b); }
inline Status WriteST8FileHeader(const book::Workbook& b) { return WriteCompanionFileHeader(CompanionForm::ST8, b); }
inline Status WriteST14FileHeader(const book::Workbook& b) { return WriteCompanionFileHeader(CompanionForm::ST14, b); }
inline Status WriteST4ReturnHeader(const book::Workbook& b) { return WriteCompanionReturnHeader(CompanionForm::ST4, b); }
inline Status WriteST8ReturnHeader(const book::Workbook& b) { return WriteCompanionReturnHeader(CompanionForm::ST8, b); }
inline Status WriteST14ReturnHeader(const book::Workbook& b) {
    return WriteCompanionReturnHeader(CompanionForm::ST14, b);
}
inline Status WriteST4TransmissionTrailer(const book::Workbook& b) {
    return WriteCompanionTransmissionTrailer(CompanionForm::ST4, b);
}
inline Status WriteST8TransmissionTrailer(const book::Workbook& b) {
    return WriteCompanionTransmissionTrailer(CompanionForm::ST8, b);
}
inline Status WriteST14TransmissionTrailer(const book::Workbook& b) {
    return WriteCompanionTransmissionTrailer(CompanionForm::ST14, b);
}
inline Status WriteST4FileTrailer() { return WriteCompanionFileTrailer(CompanionForm::ST4); }
inline Status WriteST8FileTrailer() { return WriteCompanionFileTrailer(CompanionForm::ST8); }
inline Status WriteST14FileTrailer() { return WriteCompanionFileTrailer(CompanionForm::ST14); }

// The return records (RTN "ST4     ", "ST8     ", "ST14    "). `prepFlag` is the open client's
// PrepFlag (Null counts as "UseDefault"); the overloads without it take the current client record's.
// The ST-4 record of a multi-site return with two or more ST-4 sites (gblST4MultiSite "yes") leaves its
// tax rate at zeros: the rate travels in the ST7 site records.
Status WriteST4ReturnRecord(const book::Workbook& book, const QVariant& prepFlag);
Status WriteST8ReturnRecord(const book::Workbook& book, const QVariant& prepFlag);
Status WriteST14ReturnRecord(const book::Workbook& book, const QVariant& prepFlag);
Status WriteST4ReturnRecord(const book::Workbook& book);
Status WriteST8ReturnRecord(const book::Workbook& book);
Status WriteST14ReturnRecord(const book::Workbook& book);

// RTN "ST7     ": one site record per row of `st4Sites` (rsST4Sites, the client's ST-4 sites by
// SiteName), numbered from 1 in that order, from the site's location code, address and ST-4 lines 1
// and 2 and the taxpayer ID and period of `st2Home` (recalculated before each record).
// gblST7Counter ends at the number of records written; `st4Sites` is left after its last row.
Status WriteST4SiteRecords(book::Workbook& st2Home, dao::Recordset& st4Sites);

// FRM "DBT     ": the debit payment record, from the bank fields of the open client, the settlement
// date gblDebitDate and the form's debit amount text (BM241, BX223, CG219, BM166). The e-file
// command writes it only when the form's debit amount is above 0 and the client pays by debit.
Status WriteST1DebitRecord(const book::Workbook& book);
Status WriteCompanionDebitRecord(CompanionForm form, const book::Workbook& book);
inline Status WriteST4DebitRecord(const book::Workbook& b) { return WriteCompanionDebitRecord(CompanionForm::ST4, b); }
inline Status WriteST8DebitRecord(const book::Workbook& b) { return WriteCompanionDebitRecord(CompanionForm::ST8, b); }
inline Status WriteST14DebitRecord(const book::Workbook& b) {
    return WriteCompanionDebitRecord(CompanionForm::ST14, b);
}

// The settlement date text of the debit window as the debit record writes it, yyyymmdd; empty when
// the text is not a date.
QString settlementDateDigits(const QString& dateText);

}  // namespace vesk::efile
