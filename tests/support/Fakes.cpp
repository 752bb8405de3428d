// Scripted and recording platform services for tests.
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace vesk::test {

// Each fake hands itself to its process-wide setter in the constructor and passes null to the same
// setter in the destructor, so it must outlive the code under test, and ending one of two
// overlapping fakes of a kind does not bring back the other. Calls land in record lists, and
// replies come from queues, handlers or the fixed clock that the test filled beforehand.
ScriptedMessageBoxes::ScriptedMessageBoxes() { setMessageBoxService(this); }
ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    setMessageBoxService(nullptr);
    // A leftover answer means that a box the test counted on was not shown, which fails the test
    // as well.
    EXPECT_TRUE(answers_.isEmpty()) << answers_.size() << " message box answer(s) were not used";
}

int ScriptedMessageBoxes::show(const MessageBoxRequest& request) {
    shown_.append(request);
    if (answers_.isEmpty()) {
        ADD_FAILURE() << "unexpected message box \"" << request.title.toStdString() << "\": " << request.text.toStdString();
        return msgBoxDefaultAnswer(request.style);
    }
    return answers_.dequeue();
}

QStringList ScriptedMessageBoxes::texts() const {
    QStringList out;
    for (const MessageBoxRequest& r : shown_) out << r.text;
    return out;
}

ScriptedFileDialogs::ScriptedFileDialogs() { setFileDialogService(this); }
ScriptedFileDialogs::~ScriptedFileDialogs() { setFileDialogService(nullptr); }

QString ScriptedFileDialogs::getOpenFileName(const FileOpenRequest& request) {
    requests_.append(request);
    // With no answer queued the dialog counts as cancelled; unlike a message box, this does not
    // fail the test.
    return answers_.isEmpty() ? QString() : answers_.dequeue();
}

RecordingWindowHost::RecordingWindowHost() { setWindowHost(this); }
RecordingWindowHost::~RecordingWindowHost() { setWindowHost(nullptr); }

int RecordingWindowHost::showModal(const QString& name, QObject* owner) {
    shown_.append({name, true, owner});
    // Newest first, and before the handler runs, so the handler sees its own window as open.
    // Without a handler the result is 0.
    open_.prepend(name);
    const auto it = handlers_.constFind(name);
    const int result = it == handlers_.constEnd() ? 0 : it.value()();
    open_.removeOne(name);
    return result;
}

bool RecordingWindowHost::showModeless(const QString& name, QObject* owner) {
    shown_.append({name, false, owner});
    // Unlike a modal window, this one stays in the list until unload() is called, and its
    // handler's result is dropped.
    open_.prepend(name);
    const auto it = handlers_.constFind(name);
    if (it != handlers_.constEnd()) it.value()();
    return true;
}

void RecordingWindowHost::unload(const QString& name) { open_.removeOne(name); }
QObject* RecordingWindowHost::find(const QString&) const { return nullptr; }
QStringList RecordingWindowHost::openWindows() const { return open_; }

QStringList RecordingWindowHost::shownNames() const {
    QStringList names;
    for (const Shown& s : shown_) names << s.name;
    return names;
}

RecordingShell::RecordingShell() { setShellService(this); }
RecordingShell::~RecordingShell() { setShellService(nullptr); }

FixedClockScope::FixedClockScope(QDateTime start) : clock(std::move(start)) { setClock(&clock); }
FixedClockScope::~FixedClockScope() { setClock(nullptr); }

}  // namespace vesk::test
