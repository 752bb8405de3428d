// Archived returns, confirmation reprints and pending e-files.
#include "worksheet/ArchiveCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "platform/AnsiText.h"
#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "platform/FileCopy.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/SavedReturns.h"
#include "worksheet/WorksheetHooks.h"
#include "worksheet/WorksheetState.h"
#include "platform/IgnoreFailure.h"

namespace vesk {

namespace {
// Three menu-style commands share one path: deal with unsaved changes, ask for a file, then act on
// the choice, with an empty path meaning the user cancelled. Reprinting a confirmation goes
// furthest, as it replaces the open return with a fresh template, fills the status block from the
// parsed file and prints that block. The other two leave the sheet's cells alone and work on files
// on disk.
const QString kDefaultConfirmationTitle = QStringLiteral("Electronically Filed IL ST-1/ST-2 Final Status");
}

Confirmation readConfirmationFile(const QString& path) {
    Confirmation c;
    QStringList lines;
    if (!readAnsiLines(path, lines)) return c;  // unreadable: the page prints with what it has
    // The compared prefix is exactly 20 characters. Taking the title out makes the data lines
    // start at index 0 whether or not the file has one.
    if (!lines.isEmpty() && lines.first().left(20) == QLatin1String("Electronically Filed")) c.title = lines.takeFirst();
    // Lines past the thirteenth are dropped; a shorter file simply gives fewer.
    c.lines = lines.mid(0, 13);
    return c;
}

// Each line goes to the target of the same index, so the order of lines in the file matters.
// Targets beyond the end of a short file keep what the template holds.
void putConfirmation(book::Workbook& wb, const Confirmation& c) {
    const auto& targets = AckStatusBlock::kLines;
    for (int i = 0; i < 13 && i < c.lines.size(); ++i) {
        if (i == 8) {
            putText(wb, AckStatusBlock::kLines[8], QStringLiteral(" "));  // line 9 is not shown
        } else if (i == 10) {
            bool ok = false;
            const double amount = c.lines[i].trimmed().toDouble(&ok);
            // A line such as "125.50" is stored as the number 125.5, not as text; an empty or
            // worded line fails the conversion and writes nothing.
            if (ok) putNumber(wb, AckStatusBlock::kLines[10], amount);  // no number: the template's formula stays
        } else {
            putText(wb, targets[i], c.lines[i]);
        }
    }
    putText(wb, AckStatusBlock::kTitle, c.title.isEmpty() ? kDefaultConfirmationTitle : c.title);
}

// Guards the deletion in ViewPendingEFiles: name, kind of file and folder must all match.
bool isPendingEFile(const QString& path) {
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    const bool pendingName = name.endsWith(QLatin1String(".efr"), Qt::CaseInsensitive) ||
                             name.endsWith(QLatin1String(".efrREJECTED"), Qt::CaseInsensitive);
    // isFile follows links, so a link to a regular file would pass it; the separate link test
    // turns it away.
    if (!pendingName || !fi.isFile() || fi.isSymLink()) return false;
    const QString folder = QDir(gbl().gblDataPath).canonicalPath();
    // Canonical paths make two spellings of the same folder compare equal. A file in a subfolder
    // fails, because its own folder is compared, and a data folder that does not exist matches
    // nothing.
    return !folder.isEmpty() && fi.canonicalPath() == folder;
}

void PrintArchivedReturn(MainView& view, OpenReturn& main) {
    Globals& g = gbl();
    saveQuestion(main);
    FileOpenRequest req;
    req.initialFolder = g.gblArchivePath;
    req.filter = QStringLiteral("Archived Returns (*.PDF;*.XFDF)|*.PDF;*.pdf;*.xfdf;*.XFDF");
    const QString path = ShowFileOpen(req);
    if (path.isEmpty()) return;
    g.gblDialogFileName = path;
    // An amended return's data refer to the state's form by name: it must lie beside them.
    const QString form = findFileNoCase(programFolder(), QStringLiteral("ST-1-X.pdf"));
    // Copied before the document is opened, so the viewer can find the form. When the program
    // folder has no such form, the archived return is opened all the same.
    if (!form.isEmpty()) {
        const QString copy = QDir(g.gblArchiveYearPath).filePath(QStringLiteral("ST-1-X.pdf"));
        ignoreFailure("a form held open by a viewer stays as it is", replaceWithCopy(form, copy));
    }
    if (!shell().openDocument(path))
        MsgBox(QStringLiteral("No program is set up to open this file:\r") + path, vbOKOnly + vbExclamation);
    worksheetState().gblArchivedFile = path;
    g.gblReturnJustLoaded = false;
    view.focusWorkbook();
}

void ReprintConfirmation(MainView& view, OpenReturn& main) {
    // Must come before loadTemplate, which overwrites the sheet; a false result leaves the open
    // return untouched.
    if (!settleUnsavedChanges(main)) return;
    book::Workbook& wb = main.book();
    const Status s = loadTemplate(wb);
    if (!s) {
        MsgBox(s.message(), vbOKOnly + vbExclamation, QStringLiteral("Return Template"));
        return;
    }
    // The sheet is now a status page, no client's return: nothing may be saved over a return.
    unpickClient();
    view.pickList().setText(QString());
    markReturnUnchanged(wb);
    FileOpenRequest req;
    req.initialFolder = gbl().gblArchivePath;
    req.filter = QStringLiteral("eFile Confirmation Files (*.CFM)|*.CFM");
    const QString path = ShowFileOpen(req);
    // Cancelling here leaves the fresh template on screen with no client picked, since the
    // template was loaded before the question.
    if (path.isEmpty()) return;
    putConfirmation(wb, readConfirmationFile(path));
    // Brings the template's formulas up to date with the lines just put in, before the page is
    // printed.
    wb.recalc();
    wb.setPrintArea(QString::fromLatin1(AckStatusBlock::kPrintArea));
    wb.setPrintFit(true);
    wb.setPrintGridLines(false);
    if (worksheetHooks().printWorkbookArea)
        worksheetHooks().printWorkbookArea(wb, QString::fromLatin1(AckStatusBlock::kPrintArea));
    else
        notYetAvailable(QStringLiteral("Printing"));
    view.focusWorkbook();
}

// The file dialog is itself the view of the pending files; choosing one there is taken as a
// request to delete it.
void ViewPendingEFiles(MainView& view, OpenReturn& main) {
    if (main.book().modified()) AskSaveChanges(main);
    FileOpenRequest req;
    req.initialFolder = gbl().gblDataPath;
    req.filter = QStringLiteral("Pending & Rejected eFiles (use Open to delete) |*.efr;*.efrREJECTED");
    const QString path = ShowFileOpen(req);
    if (!path.isEmpty()) {
        // The dialog's filter does not bind the user, who may reach another folder or type another
        // name, so the path is checked before the deletion is offered. No is the default button,
        // so pressing Enter keeps the file.
        if (!isPendingEFile(path)) {
            MsgBox(QStringLiteral("Only pending and rejected eFiles of the data folder can be deleted here."),
                   vbOKOnly + vbExclamation, QStringLiteral("Delete File?"));
        } else if (MsgBox(QStringLiteral("Are you sure you want to delete this Pending\r(or Rejected) eFile?\r\r"
                                         "Note: Pending eFiles are normally automatically moved to the\r"
                                         "           archived folder when IDOR acknowledgment is received."),
                          vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Delete File?")) == vbYes) {
            ignoreFailure("a file that cannot be deleted simply stays", removeFile(path));
        }
    }
    view.focusWorkbook();
}

}  // namespace vesk
