// The writes the crash tests run in a child process, and the folders they work in. Each scenario
// prepares its old state, then runs the program's own code for the write; the tests end the child
// at every write step and check what is left.
#pragma once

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

// The names of the scenarios: "return", "client", "ytd", "move", "merge", "archive".
QStringList scenarioNames();

// Makes the old state of `scenario` below the root.
void prepareScenario(const QString& scenario, const ScenarioFolders& folders);
// Runs the write of `scenario` (in the child process).
void runScenario(const QString& scenario, const ScenarioFolders& folders);

}  // namespace vesk::test
