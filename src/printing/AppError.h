// Numbered application errors of the print routines: a number above the error base, the routine
// or class that raised it and a fixed text.
#pragma once

#include <QString>
#include <exception>

namespace vesk::printing {

// The platform's base for application error numbers (0x80040000, negative as a signed 32-bit value).
inline constexpr qint32 kErrorBase = static_cast<qint32>(0x80040000u);

// Numbers of the print routines, counted from the base.
inline constexpr qint32 kSourceFileNotFound = kErrorBase + 10001;   // AddToPrintFile
inline constexpr qint32 kServiceFileNotFound = kErrorBase + 10000;  // CommonServices.SourceFile
inline constexpr qint32 kInvalidSetting = kErrorBase + 10001;       // CommonServices.Copies
inline constexpr qint32 kPrinterNotRecognized = kErrorBase + 10002;
inline constexpr qint32 kServiceError = kErrorBase + 11000;

// Numbers of plain file and printer failures, as the platform's runtime reports them.
inline constexpr qint32 kPermissionDenied = 70;
inline constexpr qint32 kFileAccessError = 75;
inline constexpr qint32 kPathNotFound = 76;
inline constexpr qint32 kDeviceIoError = 57;
inline constexpr qint32 kPrinterError = 482;

// An application error raised to the caller (the print service's properties and font download).
class AppError : public std::exception {
public:
    AppError(qint32 number, QString source, QString description)
        : number_(number), source_(std::move(source)), description_(std::move(description)),
          what_(description_.toUtf8()) {}
    qint32 number() const { return number_; }
    const QString& source() const { return source_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    qint32 number_;
    QString source_;
    QString description_;
    QByteArray what_;
};

}  // namespace vesk::printing
