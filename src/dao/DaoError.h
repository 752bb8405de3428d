// Errors of the data access layer. They carry the numbers of the original database engine, because
// callers tell them apart by number (3022 a duplicate key, 3021 no current record, ...).
#pragma once

#include <QString>
#include <stdexcept>

namespace vesk::dao {

// The engine's error numbers that this layer raises.
namespace err {
inline constexpr int kReserved = 3000;             // an engine failure with no closer number
inline constexpr int kInvalidArgument = 3001;
inline constexpr int kObjectNotFound = 3011;       // a table that is not in the database
inline constexpr int kNotAnIndex = 3015;           // an index that is not one of the table's
inline constexpr int kNoCurrentIndex = 3019;          // Seek on a table recordset without an index
inline constexpr int kUpdateWithoutEdit = 3020;    // Update, CancelUpdate or a field set without AddNew or Edit
inline constexpr int kNoCurrentRecord = 3021;
inline constexpr int kDuplicateKey = 3022;
inline constexpr int kFileNotFound = 3024;
inline constexpr int kDiskFull = 3026;
inline constexpr int kReadOnly = 3027;             // the database or the recordset cannot be updated
inline constexpr int kDiskOrNetwork = 3043;
inline constexpr int kFileInUse = 3045;            // the file is locked by another user
inline constexpr int kNotADatabase = 3049;         // damaged or not a database
inline constexpr int kCannotOpen = 3051;           // the file exists but cannot be opened
inline constexpr int kTooFewParameters = 3061;     // a field the statement names is not there
inline constexpr int kInputTableNotFound = 3078;
inline constexpr int kSyntaxError = 3129;
inline constexpr int kInvalidBookmark = 3159;
inline constexpr int kFieldTooSmall = 3163;        // text longer than the field's width
inline constexpr int kFieldCannotBeUpdated = 3164; // an auto-number field
inline constexpr int kRecordDeleted = 3167;
inline constexpr int kFieldAlreadyExists = 3191;
inline constexpr int kCurrentlyLocked = 3218;      // another connection holds the lock past the busy timeout
inline constexpr int kOperationNotSupported = 3251;
inline constexpr int kItemNotFound = 3265;         // a field name the recordset does not have
inline constexpr int kFieldCannotBeNull = 3314;
inline constexpr int kObjectInvalid = 3420;        // the database was closed
inline constexpr int kTypeConversion = 3421;       // text that is not a number, into a numeric field
}  // namespace err

// What a busy database says: the lock of another connection outlasted the busy timeout.
inline constexpr char kInUseText[] = "The database is in use by another workstation, try again in a moment.";

// A numbered error of the engine, as the original raised it. Thrown by every operation of this layer
// that fails; `number()` is what callers compare.
class DaoError : public std::runtime_error {
public:
    DaoError(int number, QString description);
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// True for a failure because another connection held the file's lock past the busy timeout (3218 on a
// statement, 3045 on the open): the file is sound and the same call succeeds once the lock is gone.
bool isInUse(const DaoError& error);

}  // namespace vesk::dao
