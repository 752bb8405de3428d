// The libFuzzer main of one target; VESK_FUZZ_ENTRY names its entry function.
#include <QCoreApplication>

#include "entries/FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return vesk::fuzz::VESK_FUZZ_ENTRY(data, size);
}
