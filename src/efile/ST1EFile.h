// The record writers of the ST-1 e-file STeFile.TXT. The e-file command calls them in this order:
// WriteST1FileHeader, WriteST1ReturnHeader, WriteST1ReturnRecord, WriteST1BRecord, (multi-site)
// WriteST2SiteRecords, the PST records, the debit record, WriteST1TransmissionTrailer, WriteST1FileTrailer.
#pragma once

#include <QVariant>

#include "platform/Status.h"

namespace vesk {
namespace book {
class Workbook;
}
namespace dao {
class Recordset;
}
}  // namespace vesk

namespace vesk::efile {

// Each writer reads the shown texts of `book`, the recalculated workbook of the open return (the main
// window's for a single-site client, the ST-2 home window's when gblMultiLocFlag is not 0), opens
// STeFile.TXT, writes one line and closes it again. A failed write comes back as an error status,
// and the caller must not send the file.

// FHD: creates the work folder when missing and starts the file afresh.
Status WriteST1FileHeader(const book::Workbook& book);
// THD, the transmission header.
Status WriteST1ReturnHeader(const book::Workbook& book);
// RTN "ST1     ": the front page. `prepFlag` is the open client's PrepFlag (Null counts as "UseDefault").
Status WriteST1ReturnRecord(const book::Workbook& book, const QVariant& prepFlag);
// The same with the PrepFlag of the current client record (rsClient).
Status WriteST1ReturnRecord(const book::Workbook& book);
// RTN "ST1B    ": Schedules A and B.
Status WriteST1BRecord(const book::Workbook& book);
// TTR with the record counts; sets gblPSTRecordCount back to 0.
Status WriteST1TransmissionTrailer(const book::Workbook& book);
// FTR with the number of lines already in the file.
Status WriteST1FileTrailer();

// RTN "ST2     ", one per site of `sites` (rsClientSites) in its order: each site is staged into slot 1
// of the ST-2 page of `st2Home`, the workbook recalculated, the record appended and the slot blanked.
// gblST2RecordCount ends at the number of records written.
Status WriteST2SiteRecords(book::Workbook& st2Home, dao::Recordset& sites);
// Appends the record of the site staged in slot 1, then blanks the slot (AP73 keeps the count).
Status WriteST2SiteRecord(book::Workbook& st2Home);

// RTN "PST     ", one per PST-2 reseller line whose total prepaid tax is above 0, numbered by its line;
// gblPSTRecordCount is raised by one per record. ST1 for a single-site return, ST2 for a multi-site one.
Status WriteST1PSTRecords(const book::Workbook& mainBook);
Status WriteST2PSTRecords(const book::Workbook& st2Home);

}  // namespace vesk::efile

namespace vesk::efile {

// True when the e-file carries the debit record: gblDebitAmtST1 above 0 and gblTypeOfPmt "Debit".
bool debitRecordDue();

}  // namespace vesk::efile
