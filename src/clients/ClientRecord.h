// The client record: one row of table Client per client. Finding, adding, changing and deleting a
// client, the encodings of its fields, the protected signature code, and the values a return load
// takes from the record.
#pragma once

#include <QByteArray>
#include <QString>

#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/DataProtection.h"

namespace vesk {

// The fields the client setup window writes, as its boxes and options give them (before encoding).
// A text left empty where the window writes nothing for "none selected" (PrepFlag, TypeOfPmt) is not
// written; LocCode, GenRateX and StClairMEDFlag are written only for a single-site client.
struct ClientSetupValues {
    QString ClientName;  // written only when the row is added; a name is never changed afterwards
    QString IBTNo;
    QString Addr1, Addr2, Addr3, Addr4, Addr5;
    QString TransAddr1, TransAddr2, TransAddr3, TransAddr4, TransAddr5;
    QString ClientPhone;  // the phone box's text; "(" alone is stored as the empty text
    int MultiLoc = 0;
    QString LocCode, GenRateX;
    int StClairMEDFlag = 0;
    QString MoQtrYrPayer;
    QString PrepFlag;
    QString FilingType;
    QString eFileSignCode;  // the clear code; stored protected, Null when empty
    QString TaxPayerSigner, TypeOfPmt, BankRoutingNum, BankAcctNum, BankAcctName, BankAcctType;
    QString ServiceDed, OtherDed1, OtherDed2;
};

// Seeks `name` on the index "PrimaryKey" (without regard to case). True when found: the row is current.
bool FindClient(dao::Recordset& rsClient, const QString& name);

// Leaves rsClient before its first row: no client is current.
void SetNoCurrentClient(dao::Recordset& rsClient);

// The values with every control character (a pasted line end, a tab) a blank: each is one line of a field.
ClientSetupValues withoutControlCharacters(ClientSetupValues values);

// Sets the fields of a row being edited or added, in the window's order, with the stored encodings:
// control characters as blanks; Null for an empty code, signer or bank text; signer and bank texts padded
// with blanks and cut to 40, 9, 17 and 45 characters; deduction texts trimmed; the code protected with the
// data folder's key.
void WriteClientFields(dao::Recordset& rsClient, const ClientSetupValues& values, const QByteArray& key);

// Adds a client and makes its row current. A name that exists (whatever its case) fails with the
// engine's 3022 and leaves the table and rsClient's position unchanged.
void AddClient(dao::Database& dbClients, dao::Recordset& rsClient, const ClientSetupValues& values);

// Changes the current client's row (not its name); the row stays current.
void ChangeClient(dao::Database& dbClients, dao::Recordset& rsClient, const ClientSetupValues& values);

// Deletes the current client with its sites, in one transaction, and leaves no client current.
// (The client's saved return is the caller's to delete first.)
void DeleteClient(dao::Database& dbClients, dao::Recordset& rsClient);

// The current row as the setup window shows it: texts with "" and numbers with 0 for Null, the phone
// "(   )   -" of older rows as empty, the signature code opened (a clear older code as it stands; a
// code that cannot be opened gives an empty text and `signCodeUnreadable`).
ClientSetupValues ReadClientFields(const dao::Recordset& rsClient, const QByteArray& key,
                                   bool* signCodeUnreadable = nullptr);

// The data folder's key for the signature codes, kept in the client database so that every
// workstation and user of the folder reads the codes. Made on first use; empty for a database opened
// read-only that has none yet.
QByteArray DataFolderKey(dao::Database& dbClients);

// The stored form of a signature code (Null for an empty code; fails with 3001 without a usable key)
// and the code from a stored value.
QVariant ProtectSignCode(const QByteArray& key, const QString& code);
Unprotected UnprotectSignCode(const QByteArray& key, const QVariant& stored);

// The return load's module-wide values from the current client row: filing and payment type, the
// signature code and signer, the bank values, the debit amounts (0) and the schedule flags with their
// defaults (CancelGas 1, the business-district and E911 texts "0", every other flag 0).
void SetReturnValuesFromClient(const dao::Recordset& rsClient, const QByteArray& key);

}  // namespace vesk
