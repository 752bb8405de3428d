// What the main window's procedures need of the main window (its pick list, focus and shown area) and
// of the client database, so that the procedures run the same under the real window and in tests.
#pragma once

#include <QObject>
#include <QString>
#include <QByteArrayView>
#include <QStringList>
#include <functional>
#include <span>

#include "book/CellRef.h"

namespace vesk {

namespace book {
class Workbook;
}
namespace dao {
class Database;
class Recordset;
}

// A window's client pick list (fpCombo1).
class ClientPickList {
public:
    virtual ~ClientPickList() = default;
    // Empties the list and gives it the client list's columns and search; its text becomes empty.
    virtual void resetForClients() = 0;
    // Appends rows, each the four column texts joined by tabs.
    virtual void addClientRows(const QStringList& rows) = 0;
    // The same rows as UTF-8, as the database gives them, one after another in `text`, row i ending at
    // `ends[i]` (a list control may keep them so).
    virtual void addClientRowsUtf8(QByteArrayView text, std::span<const qsizetype> ends) {
        QStringList texts;
        texts.reserve(qsizetype(ends.size()));
        qsizetype start = 0;
        for (const qsizetype end : ends) {
            texts << QString::fromUtf8(text.sliced(start, end - start));
            start = end;
        }
        addClientRows(texts);
    }
    // Puts `row` (four tab-joined column texts, the first the client's name) in place of the row of
    // client `name` (letter case aside, as the client list compares names), or where the list's
    // name order puts it when there is none; an empty `row` removes the client's row.
    virtual void replaceClientRow(const QString& name, const QString& row) = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;

    // The client database's change count (dao::Database::dataVersion) when the rows were read; -1
    // when it could not be read.
    long long filledAtVersion = -1;
};

// The main window as its procedures see it.
class MainView {
public:
    virtual ~MainView() = default;
    virtual ClientPickList& pickList() = 0;
    // The owner of the windows the commands show.
    virtual QObject* window() = 0;
    // Gives F1Book1 the focus (its focus-in step then runs).
    virtual void focusWorkbook() = 0;
    virtual void focusPickList() = 0;
    virtual void fitToScreen() = 0;
    // The part of the sheet F1Book1 shows.
    virtual void setShownArea(const book::RangeRef& area) = 0;
    virtual void closeWindow() = 0;
    // Drops the pick list down (the client check sends it there). The window may not be the active
    // one yet: a message box has just closed.
    virtual void dropDownPickList();
    // True: the window's commands, menus, pick list and return are out of reach (a long task such as
    // the e-file waits processes events); false: back in reach.
    virtual void holdCommands(bool) {}

    // Holds the view's commands for its lifetime.
    class HeldCommands {
    public:
        explicit HeldCommands(MainView& view) : view_(view) { view_.holdCommands(true); }
        ~HeldCommands() { view_.holdCommands(false); }
        HeldCommands(const HeldCommands&) = delete;
        HeldCommands& operator=(const HeldCommands&) = delete;

    private:
        MainView& view_;
    };
};

// The client database handles the procedures work on: the start-up opens them.
struct ClientHandles {
    dao::Database* dbClients = nullptr;
    dao::Recordset* rsClient = nullptr;      // table recordset on Client; its current row is the picked client
    dao::Recordset* rsClientList = nullptr;  // the stored query ClientList
};
void setClientHandlesSource(std::function<ClientHandles()> source);
ClientHandles clientHandles();

// The main window, for procedures of other subsystems that act on it (null before it exists).
MainView* mainView();
void setMainView(MainView* view);

// A window's pick list named fpCombo1, found by the windows library (null when it has none).
void setPickListResolver(std::function<ClientPickList*(QObject* window)> resolver);
ClientPickList* pickListOf(QObject* window);

// True when the client table stands on a row: a client is picked.
bool clientIsPicked();
// Leaves no client picked.
void unpickClient();

}  // namespace vesk
