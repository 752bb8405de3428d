// A database-engine file layer for the write-step tests: the default layer, with every write,
// truncation, sync and file deletion the engine makes reported as a write step first.
#pragma once

namespace vesk::test {

// Registers the counting layer as the engine's default (once per process).
void installCountingVfs();

}  // namespace vesk::test
