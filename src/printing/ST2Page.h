// The ST-2 pages of a multi-site return: five sites a page in the site slots of the ST-2 page image
// (ST2PageBlock, AE1:AR60) of the consolidated return, the data page ST2.LDT laid out from that image,
// and the print of every page into the return's jobs.
#pragma once

#include <QByteArray>

#include "platform/Status.h"
#include "printing/DataPage.h"

namespace vesk {
namespace book {
class Workbook;
}
namespace dao {
class Recordset;
}
}  // namespace vesk

namespace vesk::printing {

class PdfJob;

inline constexpr int kST2SitesPerPage = 5;

// The first row of site slot `slot` (1 to 5): 12, 19, 26, 33, 40.
constexpr int st2SlotRow(int slot) { return 12 + 7 * (slot - 1); }

// The pages that `sites` sites fill: five a page, rounded up (0 for none).
constexpr int st2PageCount(long long sites) { return int((sites + kST2SitesPerPage - 1) / kST2SitesPerPage); }

// Puts the current row of `site` (ST2Sites fields) into slot `slot` of `home`: LocCode, HR, Addr1 to
// Addr4 and the two rates as texts (Null as ""; an address line and the location cut to what the page
// holds, clients::kSiteAddressWidth and 34 characters), the 4a, 4b, 5a, 5b, 8a and 8b amounts as numbers (Null as 0). Addr5 is
// not on the form.
void fillST2Slot(book::Workbook& home, int slot, const dao::Recordset& site);

// Empties slot `slot`, or every slot: texts "", amounts 0, so an unused slot prints blank and adds nothing
// to the totals.
void clearST2Slot(book::Workbook& home, int slot);
void clearST2Slots(book::Workbook& home);

// ST2.LDT: 64 lines laid out from the ST-2 page image (the same column rule as every data page).
const PageTable& st2Table();

// Writes ST2.LDT in the program folder anew from the page image of `home` as it shows now.
Status WriteST2LayoutData(const book::Workbook& home);

// Every ST-2 page of the client's sites (`sites`, in its order), five a page: each page's slots filled,
// ST2.LDT written and the page appended to ST.JOB (only when `toPrinter`) and to the open `pdfJob`.
// The last page's unused slots are cleared. `home` keeps the last page's slots; the caller refills
// the first page when it shows it again. `sites` is left before its first row. A client without
// sites prints no page and fails.
Status PrintST2Pages(book::Workbook& home, dao::Recordset& sites, PdfJob& pdfJob, bool toPrinter);

}  // namespace vesk::printing
