// Scripted and recording stand-ins for the user-facing platform services, installed for one test.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "platform/WindowHost.h"

namespace vesk::test {

// Records every message box and answers from a queue. A box with no queued answer fails the test
// (and gets its default button), so an unexpected box never passes unseen.
class ScriptedMessageBoxes : public MessageBoxService {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    int show(const MessageBoxRequest& request) override;

    ScriptedMessageBoxes& answer(int button) { answers_.enqueue(button); return *this; }
    const QList<MessageBoxRequest>& shown() const { return shown_; }
    QStringList texts() const;
    int pending() const { return int(answers_.size()); }

private:
    QQueue<int> answers_;
    QList<MessageBoxRequest> shown_;
};

// Answers file-open dialogs from a queue (an empty text is a cancel) and records the requests.
class ScriptedFileDialogs : public FileDialogService {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;
    QString getOpenFileName(const FileOpenRequest& request) override;
    ScriptedFileDialogs& answer(const QString& path) { answers_.enqueue(path); return *this; }
    const QList<FileOpenRequest>& requests() const { return requests_; }

private:
    QQueue<QString> answers_;
    QList<FileOpenRequest> requests_;
};

// Records which windows were asked for; answers modal windows from a table or a handler.
class RecordingWindowHost : public WindowHost {
public:
    struct Shown { QString name; bool modal; QObject* owner; };
    RecordingWindowHost();
    ~RecordingWindowHost() override;

    int showModal(const QString& name, QObject* owner = nullptr) override;
    bool showModeless(const QString& name, QObject* owner = nullptr) override;
    void unload(const QString& name) override;
    QObject* find(const QString& name) const override;
    QStringList openWindows() const override;

    // What the window "does" while it is shown: the handler runs in place of the window and gives
    // its result code.
    void onShow(const QString& name, std::function<int()> handler) { handlers_.insert(name, std::move(handler)); }
    const QList<Shown>& shown() const { return shown_; }
    QStringList shownNames() const;

private:
    QHash<QString, std::function<int()>> handlers_;
    QList<Shown> shown_;
    QStringList open_;
};

// Records shell requests and answers with fixed outcomes.
class RecordingShell : public ShellService {
public:
    RecordingShell();
    ~RecordingShell() override;
    bool openDocument(const QString& pathOrAddress) override { opened << pathOrAddress; return openResult; }
    bool isBrowserRegistered() override { return browserRegistered; }
    QString browserName() override { return browserRegistered ? browser : QString(); }
    bool openInTextEditor(const QString& path) override { edited << path; return editResult; }

    QStringList opened, edited;
    bool openResult = true, editResult = true, browserRegistered = true;
    QString browser = QStringLiteral("firefox");
};

// A fixed "today" for one test; waits take no real time.
class FixedClockScope {
public:
    explicit FixedClockScope(QDateTime start = QDateTime(QDate(2021, 7, 15), QTime(10, 30)));
    ~FixedClockScope();
    FixedClock clock;
};

}  // namespace vesk::test
