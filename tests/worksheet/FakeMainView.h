// A main window for the procedure tests: the program's open returns, a pick list that records its rows, and
// counts of the focus moves; with a seeded client database opened as the start-up opens it, and a
// small return template in the program folder.
#pragma once

#include <QStringList>
#include <memory>

#include "support/ClientDatabase.h"
#include "book/Workbook.h"
#include "dao/Recordset.h"
#include "platform/WindowHost.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"

namespace vesk::test {

class FakePickList : public ClientPickList {
public:
    void resetForClients() override { rows.clear(); text_.clear(); ++resets; }
    void addClientRows(const QStringList& r) override { rows << r; }
    // A client's row put in place of the one that begins with its name (or added, or removed).
    void replaceClientRow(const QString& name, const QString& row) override {
        ++rowRefreshes;
        const qsizetype at = indexOfClient(name);
        if (at >= 0 && row.isEmpty()) rows.removeAt(at);
        else if (at >= 0) rows[at] = row;
        else if (!row.isEmpty()) rows << row;
    }
    QString text() const override { return text_; }
    void setText(const QString& t) override { text_ = t; }
    qsizetype indexOfClient(const QString& name) const {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].section(QLatin1Char('\t'), 0, 0).compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    QStringList rows;
    int resets = 0;
    int rowRefreshes = 0;

private:
    QString text_;
};

class FakeMainView : public MainView {
public:
    explicit FakeMainView(book::Workbook& shown) : book(shown) {}
    ClientPickList& pickList() override { return list; }
    QObject* window() override { return &owner; }
    void focusWorkbook() override { ++workbookFocus; }
    void focusPickList() override { ++pickListFocus; }
    void fitToScreen() override {}
    void setShownArea(const book::RangeRef& area) override { shown = area; }
    void closeWindow() override { closed = true; }

    book::Workbook& book;  // the main window's return it shows
    FakePickList list;
    QObject owner;
    int workbookFocus = 0, pickListFocus = 0;
    book::RangeRef shown;
    bool closed = false;
};

class RecordingKeys : public KeySender {
public:
    RecordingKeys() { setKeySender(this); }
    ~RecordingKeys() override { setKeySender(nullptr); }
    void send(Keystroke key, bool wait) override { sent.append({key, wait}); }
    QList<std::pair<Keystroke, bool>> sent;
};

// Writes the small template: the period, header and flag cells as the load expects them, the method
// flag N63 from the rate code, the year-to-date row and a status block formula.
void writeTestTemplate(const QString& path);

// A test's program folder with the template, a data folder, and a client database with the clients
// Acme (monthly e-file, debit) and "A/B Foods, Inc." (quarterly paper, check).
struct DeskFixture {
    DeskFixture();
    ~DeskFixture();
    // Picks a client as the user does: the name in the list, then the list loses the focus.
    void pick(const QString& name);

    TestFolder folder;
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    RecordingWindowHost host;
    RecordingKeys keys;
    FixedClockScope clock{QDateTime(QDate(2021, 7, 15), QTime(10, 30))};
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<dao::Recordset> rsClient, rsClientList;
    OpenReturns returns;
    FakeMainView view{returns.main().book()};
};

}  // namespace vesk::test
