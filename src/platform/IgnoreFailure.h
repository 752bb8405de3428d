// The one way to drop a failure on purpose: the reason is written at the call, so a reader sees why the
// failure cannot matter there. Every other failure is reported to the user or handed to the caller.
#pragma once

#include <cstddef>
#include <utility>

#include "platform/Status.h"

namespace vesk {

// A status whose failure is harmless here; `why` says why.
template <std::size_t N>
void ignoreFailure(const char (&why)[N], const Status& status) {
    static_assert(N > 1, "say why the failure is harmless");
    (void)why;
    (void)status;
}

// A file operation's result (QFile::copy, QFile::remove) whose failure is harmless here; `why` says why.
template <std::size_t N>
void ignoreFailure(const char (&why)[N], bool succeeded) {
    static_assert(N > 1, "say why the failure is harmless");
    (void)why;
    (void)succeeded;
}

// Runs `step`; an `Error` it throws is harmless here and is dropped; `why` says why.
template <class Error, std::size_t N, class Step>
void ignoreFailure(const char (&why)[N], Step&& step) {
    static_assert(N > 1, "say why the failure is harmless");
    (void)why;
    try {
        std::forward<Step>(step)();
    } catch (const Error&) {
        return;  // harmless by the caller's reason
    }
}

}  // namespace vesk
