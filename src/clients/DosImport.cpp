// Reading the DOS client file and adding its clients.
#include "clients/DosImport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <algorithm>

#include "clients/ClientSave.h"
#include "core/Globals.h"

#include "core/SmallRoutines.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "platform/AnsiText.h"
#include "platform/FileDialog.h"
#include "platform/IgnoreFailure.h"
#include "platform/MsgBox.h"

namespace vesk::clients {

namespace {

// CR and LF each count as a line end here; feed() folds a CR LF pair into one through afterCr_.
bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// The file is read this much at a time.
constexpr qint64 kBlock = 64 * 1024;
// Rows written in one transaction.
constexpr int kRowsPerTransaction = 1000;
// Records between two reports of the progress.
constexpr int kRecordsPerProgress = 100;

// The index is the value's place in the record, counted from 0, so the order must stay that of the
// file. The loops in add() take only 0 to 4 and 9 to 11 from here; the other fields are named
// there beside their index, and both places must agree.
const char* const kFieldOfValue[kDosValuesPerRecord] = {
    "Addr1", "Addr2", "Addr3", "Addr4", "Addr5", "ServiceDed", "ClientName", "IBTNo", "LocCode",
    "TransAddr1", "TransAddr2", "TransAddr3", "OtherDed1", "OtherDed2", "ClientPhone", "StClairMEDFlag",
    "GenRateX", "KOB"};

// Sets a field of an old client file's row.
void trySet(dao::Recordset& rs, const char* field, const QVariant& value) {
    // Only a DaoError is swallowed, so one bad optional value does not cost the client its row.
    // Any other exception still reaches add(), which cancels the row.
    ignoreFailure<dao::DaoError>("a value the field cannot take leaves it as a new row has it",
                                 [&] { rs.setValue(QLatin1String(field), value); });
}

// Works on a copy, because CleanFileName changes its argument in place. add() and
// refusalOfDosClientFile() both go through here, so the check before the import and the import
// judge the same name.
QString cleanedName(const QStringList& record) {
    QString name = record[6];
    CleanFileName(name);
    return name;
}

// Adds the records one at a time, keeping the names there are (for the saved return files) and the report.
class DosImporter {
public:
    DosImporter(dao::Recordset& rsClient, const QStringList& names) : rs_(rsClient) {
        for (const QString& name : names) names_.add(name);
    }
    // True when the record became a row.
    bool add(const QStringList& v);
    DosImportReport report;

private:
    // Every refusal is counted but only the first kDosRefusalsListed lines are kept, so the report
    // stays small however many records fail.
    void refuse(const QString& line) {
        ++report.refusedCount;
        if (report.refused.size() < kDosRefusalsListed) report.refused.append(line);
    }
    dao::Recordset& rs_;
    ReturnFileOwners names_;
    int number_ = 0;
};

// The checks on the name all come before addNew(), so a record refused by them never touches the
// recordset. number_ goes up for refused records too, which keeps "Record 7" the seventh record of
// the file.
bool DosImporter::add(const QStringList& v) {
    ++number_;
    const QString name = cleanedName(v);
    const QString label = name.trimmed().isEmpty() ? QStringLiteral("Record %1").arg(number_) : name.trimmed();
    if (name.trimmed().isEmpty()) {
        refuse(label + QStringLiteral(": no client name"));
        return false;
    }
    if (name.size() > 32) {
        refuse(label + QStringLiteral(": the name is longer than 32 characters"));
        return false;
    }
    // names_ holds the table's names and those added earlier in this run, so two records of the
    // same file that would share a return file are caught as well: the first gets in, the second
    // is refused.
    if (const QString other = names_.sharing(name); !other.isEmpty()) {
        refuse(label + QStringLiteral(": its saved return would be the file of %1").arg(other));
        return false;
    }
    // Value 10 alone decides. When it is empty, values 11 and 12 are ignored and all five address
    // lines are copied; otherwise the file's three transmittal lines are used and TransAddr4 and
    // TransAddr5 stay as a new row has them.
    const bool sameAddress = v[9].isEmpty();
    try {
        rs_.addNew();
        // The inner try gives up the pending new row on any exception, so the next addNew() starts
        // clean; the outer one turns only a DaoError into a refusal and lets the rest go to the
        // caller.
        try {
            // Set without trySet(), since a client cannot do without its name: a failure here
            // refuses the whole record.
            rs_.setValue("ClientName", name);
            trySet(rs_, "IBTNo", v[7]);
            trySet(rs_, "KOB", v[17]);
            for (int k = 0; k < 5; ++k) trySet(rs_, kFieldOfValue[k], v[k]);
            if (sameAddress) {
                for (int k = 0; k < 5; ++k)
                    trySet(rs_, QStringLiteral("TransAddr%1").arg(k + 1).toLatin1().constData(), v[k]);
            } else {
                for (int k = 9; k < 12; ++k) trySet(rs_, kFieldOfValue[k], v[k]);
            }
            trySet(rs_, "ClientPhone", v[14]);
            trySet(rs_, "MultiLoc", 0);
            trySet(rs_, "LocCode", v[8]);
            trySet(rs_, "GenRateX", v[16]);
            bool numeric = false;
            const int med = v[15].toInt(&numeric);
            // Text that is no whole number, the empty value included, leaves the flag as a new row
            // has it instead of storing 0.
            if (numeric) trySet(rs_, "StClairMEDFlag", med);
            trySet(rs_, "MoQtrYrPayer", QStringLiteral("Mo"));
            trySet(rs_, "PrepFlag", QStringLiteral("UseDefault"));
            trySet(rs_, "ServiceDed", v[5]);
            trySet(rs_, "OtherDed1", v[12]);
            trySet(rs_, "OtherDed2", v[13]);
            rs_.update();
        } catch (...) {
            rs_.cancelUpdate();
            throw;
        }
        // Reached only after update() succeeded, so a failed row neither counts nor blocks its
        // name for later records.
        ++report.imported;
        names_.add(name);
        return true;
    } catch (const dao::DaoError& e) {
        refuse(label + QStringLiteral(": ") +
               (e.number() == dao::err::kDuplicateKey ? QStringLiteral("a client of that name exists") : e.description()));
        return false;
    }
}

}  // namespace

// Keeps a reference and reads from the device's current position: the device must be open and
// outlive the reader.
DosRecordReader::DosRecordReader(QIODevice& in) : in_(in) {}

// One block can complete many records, which wait in ready_ and are handed out before more is
// read. Once nothing is left, each further call returns false again.
bool DosRecordReader::next(QStringList& record) {
    while (ready_.isEmpty() && !finished_) {
        // The end-of-file mark was met: what follows it in the block was ignored by feed(), and no
        // further block is read.
        if (state_ == State::Ended) {
            finish();
            break;
        }
        const QByteArray block = in_.read(kBlock);
        if (block.isEmpty()) {
            finish();
            break;
        }
        // Counts whole blocks, not the records given, so progress moves in steps: a file of 100000
        // bytes shows 65536 and then 100000.
        bytesRead_ += block.size();
        // Windows-1252 has one byte per character, so a block boundary cannot split one. A value,
        // a quote or a CR LF may straddle it, which is why all parsing state lives in members.
        for (const QChar c : fromAnsi(block)) feed(c);
    }
    if (ready_.isEmpty()) {
        // After the end the flag speaks of the record that was cut short, which next() never
        // gives.
        lastTooLong_ = recordTooLong_;
        return false;
    }
    Record next = ready_.takeFirst();
    record = std::move(next.values);
    lastTooLong_ = next.tooLong;
    return true;
}

// Keeps value_ from growing with a file that has no separators. Characters past the limit are
// dropped but still consumed, so the parser stays in step, and the flag waits for push() to close
// the record.
void DosRecordReader::take(QChar c) {
    if (value_.size() > kDosLongestValue) {
        recordTooLong_ = true;
        return;
    }
    value_ += c;
}

// `value` may be value_ itself, so it must be stored before value_ is cleared. Control characters
// become blanks before the trim, so a line end at the edge of a quoted text disappears entirely.
void DosRecordReader::push(const QString& value) {
    values_.append(blankControlCharacters(value).trimmed());
    value_.clear();
    if (values_.size() < kDosValuesPerRecord) return;
    // A record is given once the file goes on past it: a quote the file leaves open takes it back.
    if (held_) ready_.append(*held_);
    // The new record takes the place of the one just released. With 40 values read, the first 18
    // are in ready_, the next 18 in held_ and 4 in values_. The flag moves along with its record
    // and starts afresh for the next.
    held_ = Record{values_, recordTooLong_};
    values_.clear();
    recordTooLong_ = false;
}

// Takes one character through the state machine. Cases that return have dealt with it; those that
// break have met the separator after a value and go on to push it below the switch.
void DosRecordReader::feed(QChar c) {
    if (afterCr_) {
        afterCr_ = false;
        if (c == u'\n') return;  // CR LF is one line end
    }
    switch (state_) {
    case State::Start:
        if (c == u' ' || c == u'\t') return;  // blanks before a value
        // An empty line adds no value, but a line end right after a comma does: "A," and a line
        // end give "A" and an empty value.
        if (isLineEnd(c)) {
            if (valueExpected_) push(QString());
            valueExpected_ = false;
            afterCr_ = c == u'\r';
            return;
        }
        // Recognised only where a value could start; inside a value the character is taken like
        // any other.
        if (c == u'\x1a') {  // the old end-of-file mark
            state_ = State::Ended;
            return;
        }
        // A quote opens a quoted value only as its first character. Within an unquoted value it is
        // ordinary text, as in 5" pipe.
        if (c == u'"') {
            state_ = State::Quoted;
            return;
        }
        state_ = State::Unquoted;
        [[fallthrough]];
    case State::Unquoted:
        // A comma met in Start falls through to here with value_ still empty, so "A,,B" gives an
        // empty value in the middle.
        if (c == u',' || isLineEnd(c)) break;
        take(c);
        return;
    case State::Quoted:
        if (c == u'"') state_ = State::QuoteInQuoted;
        else take(c);
        return;
    // Whether a quote closes the value shows only at the next character: "a ""b""" gives a "b",
    // while "abc" x, gives abc.
    case State::QuoteInQuoted:
        if (c == u'"') {  // a doubled quote stands for one
            take(c);
            state_ = State::Quoted;
            return;
        }
        state_ = State::AfterQuote;
        [[fallthrough]];
    case State::AfterQuote:
        // Anything after the closing quote up to the separator is not part of the value.
        if (c == u',' || isLineEnd(c)) break;
        return;
    case State::Ended:
        return;
    }
    // The separator after a value.
    push(value_);
    // Set by a comma only: a line end separates values too, but does not promise another one.
    valueExpected_ = c == u',';
    afterCr_ = c == u'\r';
    state_ = State::Start;
}

void DosRecordReader::finish() {
    if (finished_) return;
    finished_ = true;
    switch (state_) {
    case State::Quoted:
        brokenQuote_ = true;
        push(value_);
        break;
    case State::Unquoted:
    case State::QuoteInQuoted:
    case State::AfterQuote:
        push(value_);
        valueExpected_ = false;
        break;
    case State::Start:
    case State::Ended:
        break;
    }
    if (valueExpected_) push(QString());
    partialValues_ = int(values_.size());
    if (brokenQuote_ && partialValues_ == 0 && held_) {
        // The last value was cut inside its quotes: that record is not whole either.
        recordTooLong_ = held_->tooLong;
        held_.reset();
        partialValues_ = kDosValuesPerRecord;
    }
    // Nothing can follow the last whole record now, so it is released. The values of an unfinished
    // record were only counted and are dropped.
    if (held_) ready_.append(*held_);
    held_.reset();
    values_.clear();
}

// Uses the same reader as the stream import, so both split a file alike. partialValues() is asked
// after the loop because it is set only when the reader reaches the end.
DosClientFile parseDosClientFile(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    DosRecordReader reader(buffer);
    DosClientFile file;
    QStringList record;
    while (reader.next(record)) file.records.append(record);
    file.partialValues = reader.partialValues();
    return file;
}

DosImportReport importDosClients(dao::Recordset& rsClient, const DosClientFile& file) {
    // The names there are, for the saved return files: two clients never share one.
    QStringList names;
    ignoreFailure<dao::DaoError>("an empty table has no first row; the database refuses any add itself", [&] {
        for (rsClient.moveFirst(); !rsClient.eof(); rsClient.moveNext()) names.append(rsClient.value("ClientName").toString());
    });
    DosImporter importer(rsClient, names);
    for (const QStringList& v : file.records) importer.add(v);
    importer.report.partialValues = file.partialValues;
    return importer.report;
}

// Stops at the first reason found. The device must be seekable, since it is put back to its start
// for the import that follows.
QString refusalOfDosClientFile(QIODevice& in) {
    DosRecordReader reader(in);
    QStringList record;
    int number = 0;
    QString refusal;
    while (refusal.isEmpty() && reader.next(record)) {
        ++number;
        // A file of commas, or of anything else without the records of a client file, ends here.
        if (number == 1 && cleanedName(record).trimmed().isEmpty()) refusal = QStringLiteral("its first record has no client name");
        else if (reader.valueTooLong())
            refusal = QStringLiteral("record %1 holds a value longer than any field of a client").arg(number);
    }
    // Here next() has returned false, so valueTooLong() now tells of the record the file cut
    // short.
    if (refusal.isEmpty() && reader.valueTooLong())
        refusal = QStringLiteral("its last record holds a value longer than any field of a client");
    in.seek(0);
    return refusal;
}

// clientNames() runs outside the try, so its DaoError goes to the caller; a failure during a batch
// ends the import and is reported in `failure` instead.
DosImportReport importDosClientStream(dao::Database& dbClients, dao::Recordset& rsClient, QIODevice& in,
                                      const DosImportProgress& progress) {
    DosImporter importer(rsClient, clientNames(dbClients));
    DosImportReport& report = importer.report;
    DosRecordReader reader(in);
    const qint64 total = in.size();
    QStringList record;
    int records = 0;
    while (true) {
        int inBatch = 0;
        int importedBefore = report.imported;
        bool more = true;
        try {
            dao::Transaction batch(dbClients);
            // The batch size is tested before next() is called. The other way round, a record read
            // when the batch was full would be lost. Only imported rows count towards the batch,
            // as refused ones write nothing.
            while (inBatch < kRowsPerTransaction && (more = reader.next(record))) {
                if (importer.add(record)) ++inBatch;
                // Asked after records 100, 200 and so on, refused ones included. A stop leaves the
                // loop but not the try, so the rows of the current batch are still committed.
                if (++records % kRecordsPerProgress == 0 && progress && !progress(reader.bytesRead(), total)) {
                    report.stopped = true;
                    more = false;
                    break;
                }
            }
            batch.commit();
        } catch (const dao::DaoError& e) {
            // The batch was rolled back: its rows are not there.
            report.imported = importedBefore;
            // add() reports a single row's DaoError as a refusal, so what arrives here is mainly a
            // transaction that could not start or commit. With 1000 rows committed and the next
            // batch lost, the report says 1000.
            report.failure = e.description();
            break;
        }
        if (!more) break;
    }
    report.partialValues = reader.partialValues();
    return report;
}

QString dosImportSummary(const DosImportReport& report, const DosClientFile& file) {
    DosImportReport withFile = report;
    withFile.partialValues = file.partialValues;
    return dosImportSummary(withFile);
}

QString dosImportSummary(const DosImportReport& report) {
    const QChar cr(u'\r');
    QStringList refused = report.refused;
    // A report filled by hand may leave refusedCount at 0; the longer of the two counts then
    // holds.
    const int refusedCount = std::max(report.refusedCount, int(report.refused.size()));
    // With 25 refusals the 20 listed lines are followed by "... and 5 more".
    if (refusedCount > report.refused.size())
        refused.append(QStringLiteral("... and %1 more").arg(refusedCount - report.refused.size()));
    if (report.partialValues > 0) {
        refused.append(QStringLiteral("Last record: the file ends inside it (%1 of %2 values)")
                           .arg(report.partialValues)
                           .arg(kDosValuesPerRecord));
    }
    const QString count = report.imported == 1 ? QStringLiteral("1 client imported.")
                                               : QStringLiteral("%1 clients imported.").arg(report.imported);
    QString text;
    // A failure replaces the line about the stop: if the commit after a stop fails, only the
    // failure is told.
    if (report.stopped) text = QStringLiteral("The import was stopped before the end of the file.") + cr;
    if (!report.failure.isEmpty()) text = QStringLiteral("The import stopped: ") + report.failure + cr;
    // The plain success text needs a run with no refusal, no cut record, no stop and no failure.
    if (refused.isEmpty() && text.isEmpty()) {
        text = QStringLiteral("Vesk Tax DOS Clients converted.") + cr + count + cr + cr;
    } else {
        text += count + cr;
        if (!refused.isEmpty()) text += QStringLiteral("Not imported:") + cr;
        for (const QString& line : refused) text += QStringLiteral("  ") + line + cr;
        text += cr;
    }
    return text + QStringLiteral("Use Edit to check and make sure") + cr + QStringLiteral("each one is OK...  Taking you there now.");
}

// False means nothing was tried: no file chosen, a file that cannot be read or is refused, or the
// open return kept. Once the import has begun the answer is true, even when the database stopped
// it.
bool ImportDosClientFile(dao::Database& dbClients, dao::Recordset& rsClient, const std::function<bool()>& mayReplaceReturn,
                         const DosImportProgress& progress) {
    FileOpenRequest request;
    request.title = QStringLiteral("Open");
    request.initialFolder = QDir::homePath();
    request.filter = QStringLiteral("Vesk Tax DOS Clients File to Convert (*.VTC)|*.VTC");
    const QString path = ShowFileOpen(request);
    if (path.isEmpty()) return false;
    gbl().gblDialogFileName = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("The file ") + path + QStringLiteral(" could not be read: ") + file.errorString(),
               vbOKOnly + vbExclamation, QStringLiteral("Converting Clients"));
        return false;
    }
    // Checked whole before anything is imported: a file that is no client file adds no row.
    if (const QString refusal = refusalOfDosClientFile(file); !refusal.isEmpty()) {
        MsgBox(QStringLiteral("The file ") + path + QStringLiteral(" is not a Vesk Tax DOS clients file: ") + refusal +
                   QStringLiteral(".\r\rNo client was imported."),
               vbOKOnly + vbExclamation, QStringLiteral("Converting Clients"));
        return false;
    }
    // Asked only after the file passed its check, so a wrong file does not disturb the open
    // return.
    if (mayReplaceReturn && !mayReplaceReturn()) return false;
    DosImportReport report;
    try {
        report = importDosClientStream(dbClients, rsClient, file, progress);
    } catch (const dao::DaoError& e) {
        report.failure = e.description();  // the names there are could not be read: nothing was imported
    }
    MsgBox(dosImportSummary(report), vbOKOnly, QStringLiteral("Finished Converting Clients"));
    return true;
}

}  // namespace vesk::clients
