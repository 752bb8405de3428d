// The envelope of the ST-1 e-file: its file header, transmission header, transmission trailer (with the
// counts of its records by kind) and file trailer.
#include "core/Globals.h"
#include "efile/EFileCells.h"
#include "efile/Envelope.h"
#include "efile/ST1EFile.h"

namespace vesk::efile {

using namespace ecells;

Status WriteST1FileHeader(const book::Workbook& book) { return writeFileHeader(st1Family(), book); }

Status WriteST1ReturnHeader(const book::Workbook& book) { return writeReturnHeader(st1Family(), book); }

bool debitRecordDue() {
    const Globals& g = gbl();
    return g.gblDebitAmtST1 > 0 && g.gblTypeOfPmt == QLatin1String("Debit");
}

Status WriteST1TransmissionTrailer(const book::Workbook& book) {
    Globals& g = gbl();
    const TrailerFields fields{
        cellText(book, BI200),
        cellText(book, BI203),
        countField(g.gblMultiLocFlag != 0 ? g.gblST2RecordCount : 0),
        countField(1),  // the ST1B record
        countField(g.gblPSTRecordCount),
        debitRecordDue(),
    };
    const Status s = writeTransmissionTrailer(st1Family(), book, fields);
    g.gblPSTRecordCount = 0;
    return s;
}

Status WriteST1FileTrailer() { return writeFileTrailer(st1Family()); }

}  // namespace vesk::efile
