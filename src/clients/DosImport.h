// The import of the older DOS product's client file (*.VTC): records of 18 values separated by commas
// or line ends, texts in double quotes, each record a new row of table Client.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vesk {
namespace dao {
class Recordset;
}
}  // namespace vesk

namespace vesk::clients {

inline constexpr int kDosValuesPerRecord = 18;

struct DosClientFile {
    QList<QStringList> records;  // complete records of 18 values, each value trimmed
    int partialValues = 0;       // values of a last record that the file cut short (0: none)
};

// Reads the file's text (Windows-1252). A quoted value may hold commas and line ends, and a doubled
// quote inside it stands for one quote; an unquoted value ends at a comma or line end and loses the
// blanks around it. Control characters in a value (a line end inside quotes, a tab, NUL) become blanks:
// a value is one line of a field. A file ending inside a record (or inside a quoted value) leaves that
// record out and counts its values in partialValues.
DosClientFile parseDosClientFile(const QByteArray& bytes);

struct DosImportReport {
    int imported = 0;
    QStringList refused;  // "<client name or record n>: <reason>", one per refused record
};

// Adds one Client row per record: the name cleaned as a typed name is, the fields of the file and
// MultiLoc 0, MoQtrYrPayer "Mo", PrepFlag "UseDefault"; the transmittal lines are the address lines
// when value 10 is empty. A value a field cannot take is left out; a record without a usable name, whose
// name exists already or whose saved return would be another client's file, is refused and the table keeps
// its rows.
DosImportReport importDosClients(dao::Recordset& rsClient, const DosClientFile& file);

// The closing message's text: how many clients came in and, when some were refused, which and why.
QString dosImportSummary(const DosImportReport& report, const DosClientFile& file);

// The import as the user runs it: asks for the client file (*.VTC, from the home folder), reads it,
// has `mayReplaceReturn` settle the open return (false stops before anything is imported), imports
// into `rsClient` and shows the summary. True when the import ran: client setup follows.
bool ImportDosClientFile(dao::Recordset& rsClient, const std::function<bool()>& mayReplaceReturn);

}  // namespace vesk::clients
