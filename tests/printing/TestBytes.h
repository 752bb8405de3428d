// Test bytes for print jobs: every byte value, in an order that shows a shifted or dropped byte.
#pragma once

#include <QByteArray>

namespace vesk::test {

inline QByteArray jobBytes(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

}  // namespace vesk::test
