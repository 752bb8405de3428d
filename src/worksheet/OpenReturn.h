// The returns the program has open: the main window's return of a single-site client, and for a
// multi-site client the consolidated return (ST2HomeWorkbook) and the sheet of the site being worked
// (ST2SiteWorkbook). Each is one object, owned by the program and handed as a parameter to the windows
// and procedures that work on it; nothing finds a return's workbook through a window or a global.
#pragma once

#include <QString>

#include "book/Workbook.h"
#include "platform/OwnFiles.h"

namespace vesk {

class OpenReturn {
public:
    enum class Kind { SingleSite, ST2Home, ST2Site };

    explicit OpenReturn(Kind kind) : kind_(kind) {}
    OpenReturn(const OpenReturn&) = delete;
    OpenReturn& operator=(const OpenReturn&) = delete;

    Kind kind() const { return kind_; }
    // The return's workbook, in the return template's layout. The windows show it; they never own it.
    book::Workbook& book() { return book_; }
    const book::Workbook& book() const { return book_; }
    // Empties the return as the program starts with it: an empty, unchanged workbook.
    void clear();

    // The saved return file as this workstation last saw it: when the return was loaded (by a pick, or
    // read by File, Open) or saved here. Another workstation on the same data folder may save over it
    // meanwhile; a save then asks before it replaces that file. An empty path: no file seen.
    struct SeenFile {
        QString path;
        FileIdentity identity;
    };
    const SeenFile& savedFileSeen() const { return seen_; }
    void setSavedFileSeen(const QString& path, const FileIdentity& identity) { seen_ = {path, identity}; }

private:
    Kind kind_;
    book::Workbook book_;
    SeenFile seen_;
};

// The program's open returns.
class OpenReturns {
public:
    OpenReturn& main() { return main_; }        // F1Book1 of the main window
    OpenReturn& st2Home() { return st2Home_; }  // ST2HomeWorkbook of the ST-2 home window
    OpenReturn& st2Site() { return st2Site_; }  // ST2SiteWorkbook of the site window, never saved to a file

    // The return that is saved, printed and e-filed: the main window's while gblMultiLocFlag is 0,
    // the consolidated ST-2 return otherwise.
    OpenReturn& current();

private:
    OpenReturn main_{OpenReturn::Kind::SingleSite};
    OpenReturn st2Home_{OpenReturn::Kind::ST2Home};
    OpenReturn st2Site_{OpenReturn::Kind::ST2Site};
};

}  // namespace vesk
