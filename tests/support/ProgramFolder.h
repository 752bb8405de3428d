// The program as a preparer starts it, for window tests: a program folder with the staged files the
// windows read (the return template, the rate database, the empty client database) and the data
// folders of a fresh install, and the program's own window host with every window registered and
// the hooks wired (once per test executable).
#pragma once

#include "platform/widgets/WidgetServices.h"
#include "support/TestFolder.h"

namespace vesk::test {

// Copies the staged program files into `folder`'s program folder and creates the data folders.
void stageProgramFolder(const TestFolder& folder);

// The program's window host, set up as main() sets it up; the Widgets services are (re)installed.
WidgetWindowHost& programWindowHost();

}  // namespace vesk::test
