// The per-user settings store: application "VeskIL", section "Settings", every value kept as text.
// A missing key gives the caller's default; a key that exists with an empty value gives "".
#pragma once

#include <QString>

namespace vesk {

QString GetSetting(const QString& key, const QString& defaultValue = QString());
// Writes one value; true when the store accepted it (a failure is harmless to the callers).
bool SaveSetting(const QString& key, const QString& value);
void DeleteSetting(const QString& key);
bool HasSetting(const QString& key);

// The file behind the store (for messages and tests).
QString settingsStoreFile();

}  // namespace vesk
