// Saved returns: saving the main return to its client's .CU file (clients::savedReturnPath), opening
// one, and the questions that offer to save unsaved changes. The workbook's changed flag is the one record of unsaved
// changes; gblReturnModified mirrors it.
#pragma once

#include <QString>

namespace vesk {

namespace book {
class Workbook;
}
class MainView;
class OpenReturn;

// `main` below is the main window's return (returns.main()), the one return kept in a .CU file.

// True when `main` has changes not yet saved.
bool returnHasChanges(const OpenReturn& main);
// Clears the changed flag and gblReturnModified: the return now matches what is stored or loaded.
void markReturnUnchanged(book::Workbook& book);

enum class SaveOutcome {
    Saved,
    NothingToSave,       // a multi-site return is open, or no client is picked
    ClientGone,          // the client was deleted (by another workstation) since it was picked
    AnotherClientsFile,  // the file holds the return of another client whose name gives the same file
    NotOwnFile,          // the file's name is a symbolic link (or no regular file): it was left as it is
    KeptOther,           // another workstation saved the file since; the preparer chose to keep its return
    KeptOtherPeriod,     // the file holds the return of another period; the preparer chose to keep it
    Failed,              // the file could not be written
};

// Writes the open single-site return `main` to its client's .CU file, replacing it, and clears the
// changed flag. A file that holds the return of another client of the database is never replaced. A
// file saved by another workstation after `main` was loaded here is replaced only when the preparer
// says so ("Saved Return Changed"). A file that holds the return of another period is replaced only
// when the preparer says so ("Replace Saved Return?"), unless `periodAgreed`: the question that led to
// the save has said so already. `error` receives the reason of a failure (for AnotherClientsFile and
// NotOwnFile, the message that says what to do).
SaveOutcome SaveReturn(OpenReturn& main, QString* error = nullptr, bool periodAgreed = false);

// Notes the saved return file of `clientName` as it stands now as the one `main` was loaded beside
// (a pick loads the template, not the file): a later save asks before it replaces a file saved since.
void noteSavedReturnSeen(OpenReturn& main, const QString& clientName);

// The client, other than `clientName`, whose return the saved return file of `clientName` holds: a
// database of an older version may hold two clients whose names give one file ("24/7 Mart" and
// "24 7 Mart"). Empty when the file is missing, unreadable, the client's own or a client's that is gone.
QString clientSharingSavedReturn(const QString& clientName);
// Tells the user, when a client is picked, that its saved return file is `other`'s and what to do.
void tellSharedSavedReturn(const QString& clientName, const QString& other);

// Saves and tells the user when the save did not happen for a reason they must know (the file not
// written, the client gone). True when the return is saved or there was nothing to save; false also
// when the preparer chose to keep the saved return of another period or workstation.
bool saveReturnReporting(OpenReturn& main, bool periodAgreed = false);

// The save command (File, Save): saves and confirms, or reports why not; silent with nothing to save.
void saveCommand(OpenReturn& main);

// "Return was changed. ..." with Yes, No and Cancel; Yes saves. Returns the answer.
int AskSaveChanges(OpenReturn& main);

// The short save question of New and YTD: asked when the return has changes; Yes saves. The caller
// goes on whatever the answer.
void saveQuestion(OpenReturn& main);

// Before the open return is replaced or discarded: when it has unsaved changes, AskSaveChanges.
// False (the caller must keep the open return) on Cancel or when the save failed.
bool settleUnsavedChanges(OpenReturn& main);

// File, Open: chooses a .CU file of the data folder and opens it in place of the open return; the
// file's client becomes the picked client. A file that cannot be read is reported and changes nothing.
void OpenSavedReturn(MainView& view, OpenReturn& main);

// File, New (with its question) and the New button (without): the focus goes to the pick list.
void newCommand(MainView& view, OpenReturn& main, bool ask);

}  // namespace vesk
