// The writes the crash tests run in a child process, and the folders they work in. Each scenario
// prepares its old state, then runs the program's own code for the write; the tests end the child
// at every write step and check what is left.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vesk::test {

// The folders below a scenario's root: the program folder, the home folder and two data folders.
struct ScenarioFolders {
    explicit ScenarioFolders(const QString& root) : root(root) {}
    QString root;
    QString program() const { return root + "/program"; }
    QString home() const { return root + "/home"; }
    QString dataA() const { return root + "/A/"; }
    QString dataB() const { return root + "/B/"; }
    QString archiveYear(const QString& data) const { return data + "Archived Returns/2021 Returns"; }
};

// Points the program folder, the fixed paths and the settings store into `folders`.
void useScenarioFolders(const ScenarioFolders& folders);

// The names of the scenarios: "return", "client", "ytd", "move", "merge", "archive", "password" (the
// protection key and the settings store), and the e-file scenarios "pending" and "acks" (EFileScenarios.h).
QStringList scenarioNames();

// True when the program finishes what a crash of the scenario's write left undone (the next Get
// Ack's, the next start); recoverScenario does that, as the program would, in the child process.
bool hasRecovery(const QString& scenario);
void recoverScenario(const QString& scenario, const ScenarioFolders& folders);

// What the next start of the program does first after a crash: it removes what the crashed writes left
// (the data folder A is the program's data folder).
void startAfterScenario(const ScenarioFolders& folders);

// Makes the old state of `scenario` below the root.
void prepareScenario(const QString& scenario, const ScenarioFolders& folders);
// Runs the write of `scenario` (in the child process).
void runScenario(const QString& scenario, const ScenarioFolders& folders);

// For the scenarios' fixtures: throws with `what` unless `ok`; writes a file, making its folders; a
// data folder with its client database and, for each of `names`, the client with two sites, three
// year-to-date rows, its saved return and an archived PDF.
void need(bool ok, const char* what);
void writeBytes(const QString& path, const QByteArray& bytes);
void makeDataFolder(const ScenarioFolders& folders, const QString& data, const QStringList& names);

}  // namespace vesk::test
