// The write-step hook.
#include "platform/WriteSteps.h"

#include <atomic>

namespace vesk {
namespace {
std::atomic<WriteStepHook> gHook{nullptr};
}

void setWriteStepHook(WriteStepHook hook) { gHook.store(hook); }

void writeStep(const char* step) {
    // The hook is loaded once, so clearing it from another thread cannot null it between test and
    // call.
    if (WriteStepHook hook = gHook.load()) hook(step);
}

}  // namespace vesk
