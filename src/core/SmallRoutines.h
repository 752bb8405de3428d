// Small routines that many windows and modules share.
#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

namespace vesk {

// The default when `value` is Null (a null QVariant), otherwise the value unchanged.
QVariant NzValue(const QVariant& value, const QVariant& defaultValue);

// Replaces, in the name itself, each of the eleven characters a file name cannot hold
// (\ / : * . < > ? " ' |) and every control character (NUL, line ends, tabs) by one blank; the length does
// not change.
void CleanFileName(QString& name);

// 0 when the last three characters of the text are three blanks or "-0-" (a zero amount as the
// forms print it); otherwise the value unchanged. Null stays Null.
QVariant BlankToZero(const QVariant& value);

}  // namespace vesk
