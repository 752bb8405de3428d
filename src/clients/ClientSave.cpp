// The save checks, writing and deleting a client row, and a client's sites and saved return.
#include "clients/ClientSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/MsgBox.h"
#include "platform/FileCopy.h"
#include "platform/Paths.h"
#include "platform/IgnoreFailure.h"

namespace vesk::clients {

namespace {
// Carries out the setup window's save and delete, turning database errors into message boxes and
// results. checkClientSave only judges its input, and saveClientRow does not call it, so the
// caller runs it first. Saving and deleting both ask ReturnFileOwners whether two clients' names
// lead to one saved return file, since cleaning a name can make different names equal. clientNames
// and countClientSites show no message and let DaoError through.
const QChar kCR(u'\r');
}

// The order of the checks decides which message appears when several would fail, since the first
// failure returns. The numbers do not follow that order: 1, 2, 6, 3, 4, 5.
std::optional<SaveCheckFailure> checkClientSave(const SaveCheckInput& in) {
    if (in.setupMode && in.name.isEmpty()) {
        return SaveCheckFailure{1, QStringLiteral("Need Client Name to Save"),
                                QStringLiteral("You must enter a name for this client."), SaveFocus::Name};
    }
    // The box's text includes its literals, so 8 digits and one literal character make 9. The
    // length is what is tested.
    if (in.ibt.size() != 9) {
        return SaveCheckFailure{2, QString(),
                                QStringLiteral("You must enter an 8 digit IBT Number for this client.") + kCR + kCR +
                                    QStringLiteral("Note: If you do not have the IBT Number,") + kCR +
                                    QStringLiteral("enter all 9's and correct it later."),
                                SaveFocus::None};
    }
    // A phone typed in part would be stored, printed and e-filed as it stands ("(12"): it is whole or empty.
    if (const qsizetype digits = std::count_if(in.phone.cbegin(), in.phone.cend(), [](QChar c) { return c.isDigit(); });
        digits != 0 && digits != 10) {
        // Only digits were counted, so an empty mask such as "(   )   -" gives 0 and passes, while
        // "(217)   -" gives 3 and ends here.
        return SaveCheckFailure{6, QStringLiteral("Phone Number Not Complete"),
                                QStringLiteral("You must enter the 10 digits of this client's Phone number,") + kCR +
                                    QStringLiteral("area code first, or leave the Phone number empty."),
                                SaveFocus::Phone};
    }
    const QString paperHint = QStringLiteral("(Or make Type of Filing \"Paper Return\")");
    // Six blanks are long enough to pass the length test, so they are refused by name.
    if (in.eFile && (in.signCode.size() < 6 || in.signCode == QString(6, QLatin1Char(' ')))) {
        return SaveCheckFailure{3, QStringLiteral("Need eFile Signature Code to Save"),
                                QStringLiteral("You must enter a 6 digit eFile Signature Code") + kCR +
                                    QStringLiteral("to eFile this Client.") + kCR + paperHint,
                                SaveFocus::SignCode};
    }
    // A signer of blanks only is stored padded to 40 characters and is read back that way, so 40
    // blanks count as no signer.
    if (in.eFile && (in.signer.isEmpty() || in.signer == QString(40, QLatin1Char(' ')))) {
        return SaveCheckFailure{4, QStringLiteral("Need Taxpayer Signer Name to Save"),
                                QStringLiteral("You must enter a Taxpayer Signer Name") + kCR +
                                    QStringLiteral("to eFile this Client.") + kCR + paperHint,
                                SaveFocus::Signer};
    }
    if (in.paperReturn && in.debit) {
        return SaveCheckFailure{5, QStringLiteral("Can't pay with eFile and file Paper Return"),
                                QStringLiteral("Can't pay with eFile when filing Paper Return.") + kCR +
                                    QStringLiteral("Change Type of Payment to EFT on IDOR Web Site") + kCR +
                                    QStringLiteral("or Paper Check."),
                                SaveFocus::Debit};
    }
    return std::nullopt;
}

void showSaveCheckFailure(const SaveCheckFailure& failure) { MsgBox(failure.text, vbOKOnly, failure.title); }

SaveResult saveClientRow(dao::Database& dbClients, dao::Recordset& rsClient, const ClientSetupValues& values,
                         bool addRow) {
    try {
        // Only a new row needs the shared-file check, because ChangeClient never alters the name.
        // Reading the names inside the try makes a failure there end as "Client Not Saved" too.
        if (addRow) {
            // Two clients never share a saved return: deleting or saving one would take the other's.
            const QString other = clientSharingReturnFile(clientNames(dbClients), values.ClientName);
            // A name that differs from an existing one only in the case of A to Z is not reported
            // here; it goes on to AddClient and comes back as kDuplicateKey.
            if (!other.isEmpty()) {
                MsgBox(QStringLiteral("The client %1 would share its saved return file with this name.").arg(other) +
                           kCR + kCR + QStringLiteral("Change the name or click cancel."),
                       vbOKOnly, QStringLiteral("Duplicate Client Name"));
                return {SaveOutcome::DuplicateName, QStringLiteral("the saved return file of %1").arg(other)};
            }
            AddClient(dbClients, rsClient, values);
        }
        else ChangeClient(dbClients, rsClient, values);
        // A default SaveResult means Saved.
        return {};
    } catch (const dao::DaoError& e) {
        if (e.number() == dao::err::kDuplicateKey) {
            MsgBox(QStringLiteral("You already have a client with this name, change the name or click cancel."), vbOKOnly,
                   QStringLiteral("Duplicate Client Name"));
            return {SaveOutcome::DuplicateName, e.description()};
        }
        MsgBox(QStringLiteral("The client could not be saved.") + kCR + kCR + e.description(), vbOKOnly + vbExclamation,
               QStringLiteral("Client Not Saved"));
        return {SaveOutcome::Failed, e.description()};
    }
}

QString savedReturnPath(const QString& clientName) {
    // CleanFileName changes its argument in place, so it works on a copy.
    QString cleaned = clientName;
    CleanFileName(cleaned);
    // Nothing is put between folder and name, so gblDataPath must end with a separator.
    return gbl().gblDataPath + cleaned + QStringLiteral(".CU");
}

QString returnFileKey(const QString& clientName) {
    QString cleaned = clientName;
    CleanFileName(cleaned);
    // Composing first makes an accented letter the same whether it came as one character or as
    // letter plus accent; folding then removes case. The result is for comparing only, while
    // savedReturnPath gives the name to open.
    return cleaned.normalized(QString::NormalizationForm_C).toCaseFolded();
}

namespace {
// The client database's comparison of names: letter case of A to Z only.
bool sameNameToTheDatabase(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    // Adding 32 turns 'A' (65) into 'a' (97). Letters such as É are left alone, so "ÉLAN" and
    // "élan" are two clients here although returnFileKey gives them one file.
    auto fold = [](QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}
}  // namespace

QString clientSharingReturnFile(const QStringList& names, const QString& clientName) {
    // The names are added in list order, which is what makes the answer the first match.
    ReturnFileOwners owners;
    for (const QString& other : names) owners.add(other);
    return owners.sharing(clientName);
}

void ReturnFileOwners::add(const QString& name) { byFile_[returnFileKey(name)].append(name); }

QString ReturnFileOwners::sharing(const QString& clientName) const {
    // constFind looks without inserting, so asking about an unknown name leaves the table
    // unchanged.
    const auto it = byFile_.constFind(returnFileKey(clientName));
    if (it == byFile_.cend()) return {};
    for (const QString& other : *it) {
        // Entries the database takes for the same name are passed over. With "24/7 Mart" added,
        // asking for "24 7 Mart" returns it, while asking for "24/7 MART" returns empty.
        if (!sameNameToTheDatabase(other, clientName)) return other;
    }
    return {};
}

QStringList clientNames(dao::Database& dbClients) {
    QStringList names;
    // With no clients the recordset starts at its end and the list stays empty.
    for (auto rs = dbClients.openDynaset(QStringLiteral("SELECT ClientName FROM Client")); !rs->eof(); rs->moveNext())
        names << rs->value(0).toString();
    return names;
}

bool deleteCurrentClient(dao::Database& dbClients, dao::Recordset& rsClient) {
    QString name;
    try {
        // The name is needed after the row is gone, to find the saved return.
        name = rsClient.value("ClientName").toString();
    } catch (const dao::DaoError&) {
        return false;  // no client is current: nothing to delete
    }
    QStringList others;
    try {
        // Read before the delete, so that a failure here still leaves the client whole. The list
        // contains the client itself, which the sharing test passes over.
        others = clientNames(dbClients);
        DeleteClient(dbClients, rsClient);
    } catch (const dao::DaoError& e) {
        MsgBox(QStringLiteral("The client could not be deleted.") + kCR + kCR + e.description(),
               vbOKOnly + vbExclamation, QStringLiteral("Client Not Deleted"));
        return false;
    }
    // The saved return goes only once the client is gone: a client the database kept (another
    // workstation held it, or the program ended) keeps its return.
    // A file another client's name also gives (two such clients of an older database) may be that
    // client's return: it stays, and that client's next save replaces it when it was this client's.
    if (!clientSharingReturnFile(others, name).isEmpty()) return true;
    // A file whose name differs only in letter case is taken for the client's own (a folder copied from a
    // system that does not tell case apart).
    const QString saved = savedReturnPath(name);
    // The exact path is tried first; the folder is searched only when that finds no file.
    QString found = QFileInfo(saved).isFile() ? saved : QString();
    if (found.isEmpty()) {
        const QDir folder = QFileInfo(saved).absoluteDir();
        // The extension is in lower case because each entry is folded as a whole before the
        // comparison: "ACME.CU" becomes "acme.cu".
        const QString key = returnFileKey(name) + QStringLiteral(".cu");
        for (const QString& entry : folder.entryList({QStringLiteral("*.CU")}, QDir::Files)) {
            if (entry.normalized(QString::NormalizationForm_C).toCaseFolded() == key) found = folder.filePath(entry);
        }
    }
    // The client is already deleted at this point, so a file that cannot be removed does not
    // change the result.
    if (!found.isEmpty()) ignoreFailure("a return left behind is only an unused file", removeFile(found));
    return true;
}

long long countClientSites(dao::Database& dbClients, const QString& clientName) {
    auto rs = dbClients.openDynaset(QStringLiteral("SELECT COUNT(*) AS N FROM ST2Sites WHERE ClientName = ?"),
                                    {clientName});
    // COUNT gives one row even when nothing matches, so the value can be read without testing for
    // the end; no sites gives 0.
    return rs->value(0).toLongLong();
}

bool deleteClientSites(dao::Database& dbClients, const QString& clientName) {
    try {
        // Unlike DeleteClient, this leaves the client's own row in place.
        dbClients.execute(QStringLiteral("DELETE FROM ST2Sites WHERE ClientName = ?"), {clientName},
                          dao::ExecuteMode::Whole);
        return true;
    } catch (const dao::DaoError& e) {
        MsgBox(QStringLiteral("The client's sites could not be deleted.") + kCR + kCR + e.description(),
               vbOKOnly + vbExclamation, QStringLiteral("Sites Not Deleted"));
        return false;
    }
}

}  // namespace vesk::clients
