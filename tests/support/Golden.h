// Byte-for-byte comparison of an output with a golden file, with a column ruler on a mismatch.
#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace vesk::test {

// Compares `actual` with `expected`; on a mismatch reports the first differing line of each,
// with a column ruler above them, and the offset of the first differing byte.
::testing::AssertionResult sameBytes(const QByteArray& expected, const QByteArray& actual);

// Compares `actual` with the golden file tests/<relative> of the source tree. With the environment
// variable VESK_UPDATE_GOLDEN=1 the golden file is written instead.
::testing::AssertionResult matchesGolden(const QString& relative, const QByteArray& actual);

}  // namespace vesk::test
