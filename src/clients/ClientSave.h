// Saving and deleting a client from the client setup window, without the window: the five checks of
// a save with their messages, the row written or refused, the client's saved return and sites.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "clients/ClientRecord.h"

namespace vesk {
namespace dao {
class Database;
class Recordset;
}
}  // namespace vesk

namespace vesk::clients {

// What the checks read of the window.
struct SaveCheckInput {
    bool setupMode = false;   // gblClientSetupMode is "Setup"
    QString name;             // the name box
    QString ibt;              // the IBT box's text, literals included
    QString phone;            // the phone box's text, literals included
    bool eFile = false;       // "eFile Return" selected
    bool paperReturn = false; // "Paper Return" selected
    bool debit = false;       // "Debit with eFile" selected
    QString signCode;         // the signature code box
    QString signer;           // the signer box
};

// The control a failed check puts the focus on.
enum class SaveFocus { None, Name, Phone, SignCode, Signer, Debit };

struct SaveCheckFailure {
    int check = 0;  // 1 to 5, and 6 for a phone number typed in part (checked after the IBT number)
    QString title;  // empty: the program's title
    QString text;   // lines separated by CR
    SaveFocus focus = SaveFocus::None;
};

// The first of the checks that fails, or nullopt when the client may be saved.
std::optional<SaveCheckFailure> checkClientSave(const SaveCheckInput& input);

// Shows a failed check's message box.
void showSaveCheckFailure(const SaveCheckFailure& failure);

enum class SaveOutcome { Saved, DuplicateName, Failed };
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    QString message;  // the engine's description when Failed
};

// Writes the client's row: in "Setup" mode a new row (unless `changeCurrentRow`, the new multi-site
// client's row added earlier by the window), in "Edit" mode the current row. A duplicate name, or a new
// name whose saved return would be another client's file, shows "Duplicate Client Name"; any other
// refusal shows a "Client Not Saved" message with the reason.
// Either way nothing is written and the result says so. On success the row is current.
SaveResult saveClientRow(dao::Database& dbClients, dao::Recordset& rsClient, const ClientSetupValues& values,
                         bool addRow);

// The client's saved return in the data folder: gblDataPath + the cleaned name + ".CU".
QString savedReturnPath(const QString& clientName);

// The name's saved return file as file names are told apart where they may be kept: the cleaned name,
// composed and case-folded ("24/7 Mart" and "24 7 Mart", "ÉLAN CAFÉ" and "élan café" give one file).
QString returnFileKey(const QString& clientName);
// Of `names`, the first other than `clientName` itself whose saved return would be the same file; empty
// when there is none. Names the database tells apart only by letter case count as the same client.
QString clientSharingReturnFile(const QStringList& names, const QString& clientName);
// The same question asked of many names at once (an import): the names so far, by their saved return
// files, so that each name added or asked costs one look-up, not a comparison with every other.
class ReturnFileOwners {
public:
    void add(const QString& name);
    // The first name added, other than `clientName` itself, whose saved return would be the same file;
    // empty when there is none.
    QString sharing(const QString& clientName) const;

private:
    QHash<QString, QStringList> byFile_;
};
// Every client's name. Throws the engine's DaoError.
QStringList clientNames(dao::Database& dbClients);

// Deletes the current client: its row and its sites in one transaction, then its saved return (when
// there is one), and leaves no client current. False (and a message) when the database refused;
// the row, its sites and its saved return then stay.
bool deleteCurrentClient(dao::Database& dbClients, dao::Recordset& rsClient);

// The number of rows in ST2Sites whose ClientName is `clientName`.
long long countClientSites(dao::Database& dbClients, const QString& clientName);

// Deletes the sites of `clientName` in one statement (the name a bound parameter). False with a
// message when the database refused; then no site is deleted.
bool deleteClientSites(dao::Database& dbClients, const QString& clientName);

}  // namespace vesk::clients
