// The raw print service: sends a file unchanged, as raw bytes, to a printer (a print job to the
// program's printer, or the soft fonts at start-up). One object per use, released after it.
#pragma once

#include <QString>

namespace vesk::printing {

class CommonServices {
public:
    // PrinterName starts as the default printer's name (empty when there is none), Copies as 1,
    // DisplayName as the program's title.
    CommonServices();

    // Refuses 0 with kInvalidSetting ("Invalid Setting."); any other value is stored, negative
    // values included.
    void setCopies(qint16 value);
    qint16 Copies() const { return copies_; }

    // The document name shown in the print queue; an empty text stores the program's title.
    void setDisplayName(const QString& value);
    const QString& DisplayName() const { return displayName_; }

    void sethWnd(qint32 value) { hWnd_ = value; }
    qint32 hWnd() const { return hWnd_; }

    // Must name an existing file (a normal file, found whatever its case); otherwise refused with
    // kServiceFileNotFound ("File Not Found!") and the former value kept.
    void setSourceFile(const QString& value);
    const QString& SourceFile() const { return sourceFile_; }

    // An empty text stores the default printer's name (kServiceError from the routine
    // "PrinterName" when the print server cannot say); any other text is stored as given.
    void setPrinterName(const QString& value);
    const QString& PrinterName() const { return printerName_; }

    // Kept for the interface; nothing in the program shows a print dialog.
    void ShowPrintDialog() {}
    // Sends SourceFile Copies times in one raw document. Raises nothing: a failure is shown to the
    // user as "Can't print.  In Vesk Tax, go to Settings and select printer again." titled
    // "Printer Problem", and the result is false.
    bool PrintPCLFile();
    // Sends SourceFile once; a failure reaches the caller as kServiceError built by the routine
    // name "LoadFont".
    void LoadFont();
    // Restores the values of a new object.
    void ResetDefaults();

private:
    // Sends the source `copies` times; on failure gives the failure's number and text.
    bool send(int copies, qint32& number, QString& description);

    qint16 copies_ = 1;
    QString displayName_;
    qint32 hWnd_ = 0;
    QString sourceFile_;
    QString printerName_;
};

// Raises kServiceError with source "CommonServices" and the text "Unknown Error Occured in Routine:
// <routine>. <number>-<description>.".
[[noreturn]] void RaiseServiceError(qint32 number, const QString& description, const QString& routine);

// The start-up's soft-font download: sends T_fonts.dat of the program folder to `printerName`.
// Every failure is ignored (the start goes on without a message); returns whether it was sent.
bool sendSoftFonts(const QString& printerName);

}  // namespace vesk::printing
