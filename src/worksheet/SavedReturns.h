// Saved returns: the .CU file of a client in the data folder, saving, opening, and the questions
// that offer to save unsaved changes. The workbook's changed flag is the one record of unsaved
// changes; gblReturnModified mirrors it.
#pragma once

#include <QString>

namespace vesk {

namespace book {
class Workbook;
}
class MainView;

// gblDataPath & the client's name cleaned by CleanFileName & ".CU".
QString savedReturnPath(const QString& clientName);

// True when the open return has changes not yet saved.
bool returnHasChanges(MainView& view);
// Clears the changed flag and gblReturnModified: the return now matches what is stored or loaded.
void markReturnUnchanged(book::Workbook& book);

enum class SaveOutcome {
    Saved,
    NothingToSave,  // a multi-site return is open, or no client is picked
    ClientGone,     // the client was deleted (by another workstation) since it was picked
    Failed,         // the file could not be written
};

// Writes the open single-site return to its client's .CU file, replacing it, and clears the changed
// flag. `error` receives the reason of a failure.
SaveOutcome SaveReturn(MainView& view, QString* error = nullptr);

// Saves and tells the user when the save did not happen for a reason they must know (the file not
// written, the client gone). True when the return is saved or there was nothing to save.
bool saveReturnReporting(MainView& view);

// The save command (File, Save): saves and confirms, or reports why not; silent with nothing to save.
void saveCommand(MainView& view);

// "Return was changed. ..." with Yes, No and Cancel; Yes saves. Returns the answer.
int AskSaveChanges(MainView& view);

// The short save question of New and YTD: asked when the return has changes; Yes saves. The caller
// goes on whatever the answer.
void saveQuestion(MainView& view);

// Before the open return is replaced or discarded: when it has unsaved changes, AskSaveChanges.
// False (the caller must keep the open return) on Cancel or when the save failed.
bool settleUnsavedChanges(MainView& view);

// File, Open: chooses a .CU file of the data folder and opens it in place of the open return; the
// file's client becomes the picked client. A file that cannot be read is reported and changes nothing.
void OpenSavedReturn(MainView& view);

// File, New (with its question) and the New button (without): the focus goes to the pick list.
void newCommand(MainView& view, bool ask);

}  // namespace vesk
