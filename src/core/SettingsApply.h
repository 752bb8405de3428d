// What the settings window shows and what its OK stores: the fields as plain values, loaded from
// the settings variables and applied back to them, to the store and to the settings file.
#pragma once

#include <QString>

namespace vesk {

struct SettingsFields {
    QString prep1, prep2;
    enum class PrepInfo { PrepDate, PrepOnly, PrepNothing } prepInfo = PrepInfo::PrepDate;
    QString prepTrans1, prepTrans2, prepTrans3;
    QString preparerName;
    QString preparerPhone;  // as the masked field reports it: "(312)555-1234", its literals included
    QString efin, etin, password;
    bool proForma = false;
    QString printer;
    int copies = 1;
    bool softFonts = false, pausePrint = false;
    QString dataPath;
    bool noPreview = false, noHardCopy = false;
    bool pclPrint = true;
};

// The fields as the window loads them from the settings variables.
SettingsFields SettingsLoad();

struct ApplyOutcome {
    enum class Next { StayOpen, Close, Restart } next = Next::StayOpen;
    enum class Focus { None, Phone, EFIN, ETIN, Password } focus = Focus::None;
};

// The settings window's OK. Checks the e-file fields, changes the data folder when asked (through
// the data-append window "frmDataAppend" when the new folder holds a client database), stores every
// changed setting and writes the settings file. May change `fields.dataPath` (set back on a refusal)
// and `fields.copies`. On Restart the caller shows the restart message, closes and restarts.
ApplyOutcome ApplySettings(SettingsFields& fields);

// The preparer phone as stored: the ten digits of "(###)###-####", or ten blanks when none was typed
// (OK refuses one typed in part).
QString phoneDigits(const QString& maskedPhone);
// True when the masked phone holds some digits but not ten: typed in part.
bool phoneTypedInPart(const QString& maskedPhone);

}  // namespace vesk
