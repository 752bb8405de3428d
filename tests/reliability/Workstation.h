// One workstation of the two-workstation test, run in the child program: "saver" saves clients in
// a loop; "reader" reads the pick list, saves year-to-date rows and merges another folder's clients,
// all on the client database of `root`/A/ until `seconds` have passed. Every save that succeeded
// and every message box shown is printed, one a line, for the test to check. "return <name>" works a
// client's return as a preparer's commands on standard input say (Workstation.cpp).
#pragma once

#include <QString>

namespace vesk::test {

int runWorkstation(const QString& role, const QString& root, int seconds);

}  // namespace vesk::test
