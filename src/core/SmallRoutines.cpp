// Small shared routines.
#include "core/SmallRoutines.h"

#include "platform/AnsiText.h"

namespace vesk {

QVariant NzValue(const QVariant& value, const QVariant& defaultValue) {
    return value.isNull() ? defaultValue : value;
}

void CleanFileName(QString& name) {
    static const QChar kUnfit[] = {'\\', '/', ':', '*', '.', '<', '>', '?', '"', '\'', '|'};
    for (const QChar c : kUnfit) name.replace(c, QLatin1Char(' '));
    // A NUL would end the file name where it stands; line ends and the other controls have no place in one.
    name = blankControlCharacters(name);
}

QVariant BlankToZero(const QVariant& value) {
    if (value.isNull()) return value;
    const QString text = value.toString();
    const QString tail = text.right(3);
    if (tail == QLatin1String("   ") || tail == QLatin1String("-0-")) return 0;
    return value;
}

}  // namespace vesk
