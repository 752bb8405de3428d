// Print jobs: AddToPrintFile and the PDF job.
#include "printing/PrintJobs.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FileCopy.h"
#include "platform/Paths.h"
#include "platform/Process.h"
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
    QFile job(JobPath);
    if (!job.open(QIODevice::ReadWrite)) return openFailure(JobPath, ErrorText);
    if (!job.seek(job.size())) return fail(ErrorText, kDeviceIoError, "Device I/O error");

    if (FileType == kCopyBytes) {
        QByteArray block;
        while (!(block = in.read(kCopyBlock)).isEmpty()) {
            if (job.write(block) != block.size()) return fail(ErrorText, kDeviceIoError, "Device I/O error");
        }
        if (in.error() != QFileDevice::NoError) return fail(ErrorText, kDeviceIoError, "Device I/O error");
    } else {
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError) return fail(ErrorText, kDeviceIoError, "Device I/O error");
        QByteArray text;
        for (const QByteArray& line : textLines(bytes)) text += line + "\r\n";
        if (job.write(text) != text.size()) return fail(ErrorText, kDeviceIoError, "Device I/O error");
    }
    if (!job.flush()) return fail(ErrorText, kDeviceIoError, "Device I/O error");
    return 0;
}

Status PdfJob::create(const QString& path) {
    file_.close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return Status::error("Cannot create " + path + ": " + file_.errorString());
    }
    return Status::ok();
}

Status PdfJob::addFile(const QString& path) {
    if (!file_.isOpen()) return Status::error("The PDF job is not open");
    const QString found = findPrintSource(path);
    if (found.isEmpty()) return Status::ok();
    QFile in(found);
    if (!in.open(QIODevice::ReadOnly)) return Status::error("Cannot read " + found + ": " + in.errorString());
    const QByteArray bytes = in.readAll();
    if (file_.write(bytes) != bytes.size()) return Status::error("Cannot write " + file_.fileName());
    return Status::ok();
}

Status PdfJob::addPage(const QString& overlayPath, const QString& dataPagePath) {
    Status s = addFile(overlayPath);
    if (!s) return s;
    return addFile(dataPagePath);
}

}  // namespace vesk::printing
