// The hidden scratch workbook of the client and site windows.
#include "clients/ScratchWorkbook.h"

#include <memory>

#include "platform/Paths.h"
#include "platform/ModuleState.h"

namespace vesk::clients {

namespace {
// A function-local static is built on first use, so the holder is ready even when other static
// initialisers call in early.
std::unique_ptr<book::Workbook>& owned() {
    static std::unique_ptr<book::Workbook> book;
    return book;
}
book::Workbook*& borrowed() {
    static book::Workbook* book = nullptr;
    return book;
}

[[maybe_unused]] const bool kScratchWorkbookResetRegistered = registerStateReset(&UnloadProgVarScratchWorkbook);
}  // namespace

Status LoadProgVarScratchWorkbook() {
    const QString path = findFileNoCase(programFolder(), QStringLiteral("Prog.vts"));
    if (path.isEmpty()) {
        return Status::error(QStringLiteral("The return template Prog.vts is missing from the program folder."));
    }
    auto fresh = std::make_unique<book::Workbook>();
    const Status s = fresh->read(path);
    if (!s) return s;
    // Nothing is replaced until the read has succeeded. The swap destroys the workbook loaded
    // before, so a pointer fetched from scratchWorkbook() must be fetched again after a reload.
    borrowed() = nullptr;
    owned() = std::move(fresh);
    return s;
}

// A workbook set by setScratchWorkbookForTest takes precedence over the owned one.
book::Workbook* scratchWorkbook() { return borrowed() ? borrowed() : owned().get(); }

void UnloadProgVarScratchWorkbook() {
    borrowed() = nullptr;
    owned().reset();
}

void setScratchWorkbookForTest(book::Workbook* book) {
    owned().reset();
    borrowed() = book;
}

}  // namespace vesk::clients
