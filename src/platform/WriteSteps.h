// The steps of the platform's file writes, counted through one hook so that a test can end the
// process between any two of them and check what a crash at that moment leaves on disk. The
// programs never set the hook.
#pragma once

namespace vesk {

using WriteStepHook = void (*)(const char* step);

// Installs the hook (nullptr: none).
void setWriteStepHook(WriteStepHook hook);

// Called by the file writes before each step that changes the disk, and once when done.
void writeStep(const char* step);

}  // namespace vesk
