// Small shared routines.
#include "core/SmallRoutines.h"

#include "platform/WindowHost.h"

namespace vesk {

void EnterToTab(std::int16_t& keyAscii) {
    if (keyAscii != 13) return;
    SendKeystroke(Keystroke::Tab, false);
    keyAscii = 0;
}

QVariant NzValue(const QVariant& value, const QVariant& defaultValue) {
    return value.isNull() ? defaultValue : value;
}

void CleanFileName(QString& name) {
    static const QChar kUnfit[] = {'\\', '/', ':', '*', '.', '<', '>', '?', '"', '\'', '|'};
    for (const QChar c : kUnfit) name.replace(c, QLatin1Char(' '));
}

QVariant BlankToZero(const QVariant& value) {
    if (value.isNull()) return value;
    const QString text = value.toString();
    const QString tail = text.right(3);
    if (tail == QLatin1String("   ") || tail == QLatin1String("-0-")) return 0;
    return value;
}

}  // namespace vesk
