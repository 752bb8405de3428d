// The e-files of one return, written in full before any is sent: the ST-1's STeFile.TXT always, then
// the ST-4, ST-8 and ST-14 e-files of the companion returns filed with it, each whole before the next
// is begun, each with its debit record when the client pays that form by debit.
#pragma once

#include <QList>
#include <QVariant>

#include "efile/CompanionEFiles.h"

namespace vesk::efile {

// The companion returns a single-site return files with its ST-1: the ST-4 when gblST4Flag is set,
// the ST-8 when the return carries the tire fee (B152 reads 1), gblST8Default is set and the return's
// own period is a quarter's last month, the ST-14 when gblST14Default is set; in that order.
QList<CompanionForm> singleSiteCompanions(const book::Workbook& book);
// The companion returns of a multi-site client's consolidated return: the ST-4 when gblST4Flag is
// set, the ST-8 when gblST8Default is set and the consolidated return `home` is of a quarter's last month
// (its own period code, "03..", "06..", "09..", "12.."), the ST-14 when gblST14Default is set; in that order.
QList<CompanionForm> multiSiteCompanions(const book::Workbook& home);

// The ST-1 e-file of a single-site return: FHD, THD, ST1, ST1B, the PST records, the debit record when
// the ST-1 is paid by debit, TTR and FTR.
Status WriteSingleSiteST1EFile(const book::Workbook& book, const QVariant& prepFlag);

// One companion e-file: FHD, THD, the return record, the ST7 site records (ST-4 of a multi-site
// return whose gblST4MultiSite is "yes", from `st4Sites`), the debit record when that form is paid by
// debit, TTR and FTR.
Status WriteCompanionEFile(CompanionForm form, book::Workbook& book, const QVariant& prepFlag,
                           dao::Recordset* st4Sites = nullptr);

}  // namespace vesk::efile
