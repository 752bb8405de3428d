// The envelope lines that open and close every e-file: the file header (FHD), the transmission header
// (THD), the transmission trailer (TTR) and the file trailer (FTR). The ST-1 e-file and its companion
// e-files (ST-4, ST-8, ST-14) share one layout and differ only in their family values.
#pragma once

#include <QString>

#include "efile/EFileRecord.h"

namespace vesk::efile {

// What tells one e-file's lines from another's.
struct EFileFamily {
    QString marker;      // version marker, columns 1-13 of every line
    QString returnName;  // THD return name, 8 characters
    QString formNumber;  // 5 digits
    QString fileName;    // in the e-file work folder
};

// The ST-1 e-file STeFile.TXT.
EFileFamily st1Family();

// The TTR fields that differ between the e-files: the marker and sequence number as the file's
// records carry them, the record counts of columns 68-75 (site records), 76-83 (schedule records)
// and 84-91 (PST records), each 8 digits or blanks where the file has no such kind, and whether the
// file holds the debit record (columns 92-99).
struct TrailerFields {
    QString marker;
    QString sequence;
    QString siteRecords, scheduleRecords, pstRecords;
    bool debit = false;
};

// A record count as the trailers write it: 8 digits with leading zeros.
QString countField(int count);

// FHD: creates the work folder when missing and starts the file afresh (transmitter ID and today).
Status writeFileHeader(const EFileFamily& family, const book::Workbook& book);
// THD: the preparer's e-file ID, the return name, the taxpayer ID and the period end.
Status writeReturnHeader(const EFileFamily& family, const book::Workbook& book);
// TTR.
Status writeTransmissionTrailer(const EFileFamily& family, const book::Workbook& book, const TrailerFields& fields);
// FTR with the number of lines already in the file.
Status writeFileTrailer(const EFileFamily& family);

}  // namespace vesk::efile
