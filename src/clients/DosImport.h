// The import of the older DOS product's client file (*.VTC): records of 18 values separated by commas
// or line ends, texts in double quotes, each record a new row of table Client.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vesk {
namespace dao {
class Database;
class Recordset;
}
}  // namespace vesk

namespace vesk::clients {

inline constexpr int kDosValuesPerRecord = 18;

// The longest value a client row can take is far shorter: a longer one is no value of a client file.
inline constexpr int kDosLongestValue = 1000;

struct DosClientFile {
    QList<QStringList> records;  // complete records of 18 values, each value trimmed
    int partialValues = 0;       // values of a last record that the file cut short (0: none)
};

// Reads the file's text (Windows-1252) a block at a time and gives its records one by one, holding no
// more than a block, a record and the record before it: the file's size does not matter. A quoted value
// may hold commas and line ends, and a doubled quote inside it stands for one quote; an unquoted value
// ends at a comma or line end and loses the blanks around it. Control characters in a value (a line end
// inside quotes, a tab, NUL) become blanks: a value is one line of a field. A file ending inside a record
// (or inside a quoted value) leaves that record out and counts its values in partialValues(). A value
// is kept to its first kDosLongestValue + 1 characters (valueTooLong() tells of it).
class DosRecordReader {
public:
    explicit DosRecordReader(QIODevice& in);
    // The next whole record; false at the end of the file.
    bool next(QStringList& record);
    int partialValues() const { return partialValues_; }
    // The record next() gave last holds a value longer than kDosLongestValue; after the end, the values of
    // a record the file cut short do.
    bool valueTooLong() const { return lastTooLong_; }
    qint64 bytesRead() const { return bytesRead_; }

private:
    enum class State { Start, Unquoted, Quoted, QuoteInQuoted, AfterQuote, Ended };
    void feed(QChar c);
    void finish();
    void push(const QString& value);
    void take(QChar c);

    QIODevice& in_;
    qint64 bytesRead_ = 0;
    State state_ = State::Start;
    bool valueExpected_ = false;  // a comma was read: a value follows even at a line end
    bool afterCr_ = false;        // a CR ended a line: an LF right after it belongs to it
    bool brokenQuote_ = false;
    bool recordTooLong_ = false;  // the record being read holds a value that was cut
    bool lastTooLong_ = false;
    bool finished_ = false;
    QString value_;
    QStringList values_;          // the record being read
    struct Record {
        QStringList values;
        bool tooLong = false;
    };
    std::optional<Record> held_;  // the last whole record, given once the file goes on past it
    QList<Record> ready_;         // whole records not yet given
    int partialValues_ = 0;
};

DosClientFile parseDosClientFile(const QByteArray& bytes);

struct DosImportReport {
    int imported = 0;
    QStringList refused;    // "<client name or record n>: <reason>": the first kDosRefusalsListed refused
    int refusedCount = 0;   // every refused record (0: as many as `refused` lists)
    int partialValues = 0;  // values of a last record that the file cut short
    bool stopped = false;   // the user stopped the import (Cancel): the records before stay imported
    QString failure;        // why the database stopped the import (the rows of its last batch are not there)
};
inline constexpr int kDosRefusalsListed = 20;

// Adds one Client row per record: the name cleaned as a typed name is, the fields of the file and
// MultiLoc 0, MoQtrYrPayer "Mo", PrepFlag "UseDefault"; the transmittal lines are the address lines
// when value 10 is empty. A value a field cannot take is left out; a record without a usable name, whose
// name exists already or whose saved return would be another client's file, is refused and the table keeps
// its rows.
DosImportReport importDosClients(dao::Recordset& rsClient, const DosClientFile& file);

// Told how far an import has read (bytes of `total`); answers false when the user asks it to stop.
using DosImportProgress = std::function<bool(qint64 done, qint64 total)>;

// Why a file is no client file of the DOS product, found before anything is imported; empty when it
// may be imported. Reads the whole file (a block at a time) and leaves `in` at its start.
QString refusalOfDosClientFile(QIODevice& in);

// The same import from a file read a record at a time: the rows written a thousand at a time in one
// transaction of `dbClients` each (the database waits for the disk once a thousand rows, not once a row),
// `progress` told after each record. Memory does not grow with the file.
DosImportReport importDosClientStream(dao::Database& dbClients, dao::Recordset& rsClient, QIODevice& in,
                                      const DosImportProgress& progress);

// The closing message's text: how many clients came in and, when some were refused, which and why.
QString dosImportSummary(const DosImportReport& report);
QString dosImportSummary(const DosImportReport& report, const DosClientFile& file);

// The import as the user runs it: asks for the client file (*.VTC, from the home folder), checks it,
// has `mayReplaceReturn` settle the open return (false stops before anything is imported), imports
// into `rsClient` with `progress` told as it goes and shows the summary. True when the import ran:
// client setup follows.
bool ImportDosClientFile(dao::Database& dbClients, dao::Recordset& rsClient, const std::function<bool()>& mayReplaceReturn,
                         const DosImportProgress& progress = {});

}  // namespace vesk::clients
