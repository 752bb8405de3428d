// The raw print service on the platform's printers.
#include "printing/CommonServices.h"

#include <QFile>

#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "printing/AppError.h"
#include "printing/PrintJobs.h"
#include "platform/IgnoreFailure.h"

namespace vesk::printing {
namespace {

// Sends a file's bytes unchanged to a named printer as one raw document. The setters check or
// default most values as they are stored, and send() then works from those fields and reports a
// failure as a number and a text instead of throwing. PrintPCLFile turns that failure into a
// message box and LoadFont turns it into an AppError, while sendSoftFonts runs the whole sequence
// on an object of its own. A new object has no source file, so one has to be set before anything
// is sent.
constexpr const char* kSource = "CommonServices";
// Files go to the printer in blocks of this size; the rest after the last whole block byte by byte.
constexpr qint64 kSendBlock = 10000;


QString defaultPrinterOrEmpty() {
    QString name;
    ignoreFailure("no server or no default: the name stays empty", printers::defaultDestination(name));
    return name;
}

}  // namespace

// The thrown number is kServiceError whatever `number` was; the cause survives only in the text. A
// 482 from LoadFont reads "... Routine: LoadFont. 482-" followed by the description.
void RaiseServiceError(qint32 number, const QString& description, const QString& routine) {
    throw AppError(kServiceError, kSource,
                   "Unknown Error Occured in Routine: " + routine + ". " + QString::number(number) + "-" +
                       description + ".");
}

CommonServices::CommonServices() { ResetDefaults(); }

void CommonServices::ResetDefaults() {
    copies_ = 1;
    displayName_ = programTitle();
    hWnd_ = 0;
    sourceFile_.clear();
    printerName_ = defaultPrinterOrEmpty();
}

void CommonServices::setCopies(qint16 value) {
    if (value == 0) throw AppError(kInvalidSetting, kSource, "Invalid Setting.");
    copies_ = value;
}

void CommonServices::setDisplayName(const QString& value) {
    displayName_ = value.isEmpty() ? programTitle() : value;
}

void CommonServices::setSourceFile(const QString& value) {
    const QString found = findPrintSource(value);
    if (found.isEmpty()) throw AppError(kServiceFileNotFound, kSource, "File Not Found!");
    sourceFile_ = found;
}

void CommonServices::setPrinterName(const QString& value) {
    if (!value.isEmpty()) {
        printerName_ = value;
        return;
    }
    QString name;
    // Unlike ResetDefaults, which leaves the name empty, a failed lookup raises here, before
    // printerName_ is changed.
    const Status s = printers::defaultDestination(name);
    if (!s) RaiseServiceError(kPrinterError, s.message(), "PrinterName");
    printerName_ = name;
}

bool CommonServices::send(int copies, qint32& number, QString& description) {
    // setPrinterName stores a name without looking it up, so an unknown printer is first noticed
    // here, before a document is opened.
    if (!printers::destinationExists(printerName_)) {
        number = kPrinterNotRecognized;
        description = "The Printer Name you typed wasn't recognized.";
        return false;
    }
    printers::RawDocument doc;
    Status s = doc.open(printerName_, displayName_);
    if (!s) {
        number = kPrinterError;
        description = s.message();
        return false;
    }
    QFile file(sourceFile_);
    if (!file.open(QIODevice::ReadOnly)) {
        number = kFileAccessError;
        description = "Path/File access error";
        return false;  // the document is cancelled with `doc`
    }
    const qint64 length = file.size();
    // A file of 25000 bytes gives 2 whole blocks and a rest of 5000. The comparison is strict, so
    // one of exactly 10000 bytes gives 0 blocks and goes entirely through the byte loop.
    const qint64 wholeBlocks = length > kSendBlock ? length / kSendBlock : 0;
    for (int copy = 1; copy <= copies; ++copy) {
        // The copy before left the file at its end; without the rewind the next one would read
        // nothing.
        if (!file.seek(0)) {
            number = kDeviceIoError;
            description = "Device I/O error";
            return false;
        }
        for (qint64 k = 0; k < wholeBlocks && s; ++k) s = doc.write(file.read(kSendBlock));
        const QByteArray rest = file.read(length - wholeBlocks * kSendBlock);
        for (qsizetype i = 0; i < rest.size() && s; ++i) s = doc.write(rest.constData() + i, 1);
        // A read that comes up short raises no error of its own, so the position reached is
        // compared with the length. Testing `s` first keeps the text of an earlier write failure.
        if (s && file.pos() != length) s = Status::error("Device I/O error");
        if (!s) {
            number = kPrinterError;
            description = s.message();
            return false;
        }
    }
    s = doc.finish();
    if (!s) {
        number = kPrinterError;
        description = s.message();
        return false;
    }
    return true;
}

bool CommonServices::PrintPCLFile() {
    qint32 number = 0;
    QString description;
    if (send(copies_, number, description)) return true;
    // The user is told to choose the printer again.
    MsgBox("Can't print.  In Vesk Tax, go to Settings and select printer again.", vbOKOnly, "Printer Problem");
    return false;
}

void CommonServices::LoadFont() {
    qint32 number = 0;
    QString description;
    if (!send(1, number, description)) RaiseServiceError(number, description, "LoadFont");
}

bool sendSoftFonts(const QString& printerName) {
    try {
        CommonServices service;
        service.setPrinterName(printerName);
        service.setSourceFile(programFile(kSoftFontFile));
        service.LoadFont();
        return true;
    } catch (const AppError&) {
        return false;  // a missing font file or printer only means the printer keeps its own fonts
    }
}

}  // namespace vesk::printing
