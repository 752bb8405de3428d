// The twenty user settings: the per-user settings store, the settings file VeskSettings.ini in the
// program folder (which wins at every start) and the module-wide setting variables.
#pragma once

#include <QString>
#include <functional>

namespace vesk {

// Reaches up to the printing side: app/ sets these, tests script them.
struct SettingsHooks {
    std::function<QString()> defaultPrinterName;                                   // the desktop's default printer
    std::function<void(const QString& printer, const QString& fontFile)> loadSoftFonts;  // failures are ignored
};
SettingsHooks& settingsHooks();

// Copies a settings file found in the program folder into the store, reads every setting into its
// gbl... variable, empties gblAttachedSchedules and sends the soft fonts when they are on.
void LoadSettings();

// Makes gblDataPath end in the separator and writes the settings file from the current variables.
void SaveSettingsFile();

// Stores the e-file password protected under its key; false when it could not be protected (the
// clear value is then not stored either).
bool StoreEFilePassword(const QString& password);

// The settings file's number form: one blank (a minus sign for a negative value), the digits and
// one more blank, so 1 is " 1 ".
QString settingsNumberText(int value);

// Makes a text exactly `width` characters: blanks appended, then cut.
QString exactWidth(const QString& text, int width);

inline constexpr char kSettingsFileName[] = "VeskSettings.ini";

}  // namespace vesk
