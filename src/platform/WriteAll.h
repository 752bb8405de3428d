// Writing a whole buffer to a file descriptor.
#pragma once

#include <QByteArray>

namespace vesk {

// Writes all of `bytes` to `fd`, going on after an interrupted or partial write. False when the
// descriptor takes no more (errno says why, or 0 when a write took nothing).
bool writeAll(int fd, const QByteArray& bytes);

}  // namespace vesk
