// Print jobs: AddToPrintFile and the PDF job.
#include "printing/PrintJobs.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/FileCopy.h"
#include "platform/OwnFiles.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/WriteAll.h"
#include "printing/AppError.h"

namespace vesk::printing {
namespace {

// The source is copied in blocks of this size; the rest follows in one piece.
constexpr qint64 kCopyBlock = 1000;

qint32 fail(QString& errorText, qint32 number, const QString& text) {
    errorText = text;
    return number;
}

// The number and text of a failure to open `path`: a missing folder or any other access failure.
qint32 openFailure(const QString& path, QString& errorText) {
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) return fail(errorText, kPathNotFound, "Path not found");
    return fail(errorText, kFileAccessError, "Path/File access error");
}

// Splits bytes into lines ended by CR LF or a lone CR; a lone LF stays inside its line.
QList<QByteArray> textLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') continue;
        lines << bytes.mid(start, i - start);
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines << bytes.mid(start);
    return lines;
}

}  // namespace

QStringList converterArguments() {
    // The output switch arrives as two arguments, "-" and "o", as the program has always passed it.
    return {"-i", kPdfJob, "-", "o", kPdfFile, "-x", "300", "-y", "300"};
}

Status runPdfConverter(const QString& folder, int timeoutMs) {
    const QString program = companionProgram(kConverterProgram);
    if (program.isEmpty()) return Status::error(QString("%1 is missing from the program folder").arg(kConverterProgram));
    const QString pdf = folder + '/' + kPdfFile;
    // A PDF of an earlier run must not pass for this run's.
    if (QFileInfo::exists(pdf) && !removeFile(pdf)) return Status::error("Cannot replace " + pdf);
    const ProcessResult r = runAndWait(ProcessRequest{program, converterArguments(), folder, {}}, timeoutMs);
    if (!r.started) return Status::error("The PDF converter did not start: " + r.error);
    if (!r.finished) return Status::error("The PDF converter did not finish in time");
    if (r.exitCode != 0 || !QFileInfo::exists(pdf)) {
        return Status::error(QString("The PDF converter could not make %1 (status %2)").arg(pdf).arg(r.exitCode));
    }
    return Status::ok();
}

QString findPrintSource(const QString& path) {
    if (path.isEmpty()) return QString();
    const QFileInfo info(path);
    QString found = info.isFile() ? info.absoluteFilePath() : findFileNoCase(info.absolutePath(), info.fileName());
    if (found.isEmpty()) return QString();
    const QFileInfo hit(found);
    if (!hit.isFile() || hit.fileName().startsWith('.')) return QString();
    return found;
}

qint32 AddToPrintFile(const QString& SourcePath, const QString& JobPath, qint32 Mode, qint32 FileType,
                      QString& ErrorText) {
    ErrorText.clear();
    const QString source = findPrintSource(SourcePath);
    if (source.isEmpty()) return fail(ErrorText, kSourceFileNotFound, "Source File Was Not Found");

    if (Mode == kStartJob && QFileInfo::exists(JobPath) && !removeFile(JobPath)) {
        return fail(ErrorText, kPermissionDenied, "Permission denied");
    }

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return openFailure(source, ErrorText);
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return fail(ErrorText, kDeviceIoError, "Device I/O error");
    if (FileType != kCopyBytes) {
        QByteArray text;
        for (const QByteArray& line : textLines(bytes)) text += line + "\r\n";
        bytes = text;
    }
    if (!QFileInfo(QFileInfo(JobPath).absolutePath()).isDir()) return fail(ErrorText, kPathNotFound, "Path not found");
    // Appended to the user's own job only, never through a link planted under its name; a short write
    // (a full disk) is a failure, not a job that prints or converts cut short.
    if (Status s = writeOwnFile(JobPath, bytes, OwnWrite::Append); !s) return fail(ErrorText, kFileAccessError, s.message());
    return 0;
}

Status addPageToPrinterJob(const char* overlay, const char* dataPage, const char* job, qint32 mode) {
    const struct {
        const char* source;
        qint32 mode, type;
    } parts[] = {{overlay, mode, kCopyBytes}, {dataPage, kAppendToJob, kCopyLines}};
    for (const auto& part : parts) {
        QString error;
        if (AddToPrintFile(programFile(part.source), programFile(job), part.mode, part.type, error) != 0)
            return Status::error(QString("Cannot add %1 to %2: %3").arg(part.source, job, error));
    }
    return Status::ok();
}

PdfJob::PdfJob() = default;
PdfJob::~PdfJob() = default;

Status PdfJob::create(const QString& path) {
    file_ = std::make_unique<AtomicFile>(path);
    if (Status s = file_->open(); !s) {
        file_.reset();
        return Status::error("Cannot create " + path + ": " + s.message());
    }
    return Status::ok();
}

Status PdfJob::addFile(const QString& path) {
    if (!file_) return Status::error("The PDF job is not open");
    const QString found = findPrintSource(path);
    // A page without its form (or its figures) is no page of the return.
    if (found.isEmpty()) return fail(QString("%1 is missing from the program folder").arg(QFileInfo(path).fileName()));
    QFile in(found);
    if (!in.open(QIODevice::ReadOnly)) return fail("Cannot read " + found + ": " + in.errorString());
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return fail("Cannot read " + found + ": " + in.errorString());
    if (!writeAll(file_->handle(), bytes)) return fail(file_->writeFailed().message());
    return Status::ok();
}

Status PdfJob::addPage(const QString& overlayPath, const QString& dataPagePath) {
    Status s = addFile(overlayPath);
    if (!s) return s;
    return addFile(dataPagePath);
}

Status PdfJob::close() {
    if (!file_) return Status::error("The PDF job is not open");
    const std::unique_ptr<AtomicFile> file = std::move(file_);
    // Every byte on the disk before the job takes its name: a write the disk refuses late is a failure too.
    if (::fdatasync(file->handle()) != 0) return file->writeFailed();
    return file->commit();
}

Status PdfJob::fail(const QString& message) {
    // A job that missed a page is never put in place.
    file_.reset();
    return Status::error(message);
}

}  // namespace vesk::printing
