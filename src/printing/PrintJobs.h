// Print jobs: the form pages with their overlays and data pages, AddToPrintFile that appends one
// overlay or data page to a printer job, and the PDF job that the converter turns into a PDF.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/Status.h"

namespace vesk {
class AtomicFile;
}

namespace vesk::printing {

// One printed form page: the overlay of the printer jobs, the font-carrying overlay of the PDF job
// and the data page laid over it, all in the program folder under these exact names.
struct FormPage {
    const char* printerOverlay;
    const char* pdfOverlay;
    const char* dataPage;
};

inline constexpr FormPage kST1FrontPage{"I16ILS1.PCL", "I16ILS1wFonts.PCL", "ST1Front.LDT"};
inline constexpr FormPage kST1BackPage{"i19ilsb.pcl", "i19ilsbwfonts.pcl", "ST1Back.LDT"};
inline constexpr FormPage kST2Page{"I04ILST2.PCL", "I04ILST2wFonts.pcl", "ST2.LDT"};
inline constexpr FormPage kST4Page{"I97ILST4.PCL", "I97ILST4wFonts.pcl", "ST4.LDT"};
inline constexpr FormPage kST14Page{"I13ILS14.PCL", "I13ILS14wFonts.pcl", "ST14.LDT"};
inline constexpr FormPage kST8Page{"I97ILST8.PCL", "I97ILST8wFonts.pcl", "ST8.LDT"};
inline constexpr FormPage kVoucherPage{"I11ilev.pcl", "I11ilevwFonts.pcl", "Voucher.LDT"};

// Job files and the converter's files.
inline constexpr const char* kReturnJob = "ST.JOB";
inline constexpr const char* kFrontJob = "STFront.JOB";
inline constexpr const char* kVoucherJob = "Voucher.JOB";
inline constexpr const char* kPdfJob = "VTPDF.job";
inline constexpr const char* kPdfFile = "VTPDF.pdf";
inline constexpr const char* kSoftFontFile = "T_fonts.dat";

// The converter program (found in the program folder) and its command line, run in the folder
// that holds VTPDF.job: "pcltopdf -i VTPDF.job - o VTPDF.pdf -x 300 -y 300".
inline constexpr const char* kConverterProgram = "pcltopdf";
QStringList converterArguments();

// Runs the converter in `folder` on its VTPDF.job and waits up to `timeoutMs` for it to end, so the
// VTPDF.pdf it leaves there is complete. Fails when the converter is missing from the program
// folder, cannot start, runs too long or ends without a PDF.
Status runPdfConverter(const QString& folder, int timeoutMs = 60000);

// AddToPrintFile's modes and file types as its callers pass them.
inline constexpr qint32 kStartJob = 2;
inline constexpr qint32 kAppendToJob = 1;
inline constexpr qint32 kCopyBytes = 1;
inline constexpr qint32 kCopyLines = 2;

// Finds a file as an ordinary directory search does: a normal file, not hidden, its name matched
// whatever the case of its letters. Returns the path found, or an empty text.
QString findPrintSource(const QString& path);

// Appends the file `SourcePath` to the job `JobPath`. Mode 2 deletes the job first (a missing job
// is no failure); any other mode appends, creating a missing job. FileType 1 copies the bytes
// unchanged; any other type copies text lines (ended by CR LF or a lone CR), each written with
// CR LF. Never throws and never reports to the user: returns 0 and an empty `ErrorText` on
// success, otherwise the failure's number and description. A missing source gives
// kSourceFileNotFound and "Source File Was Not Found" and leaves the job untouched. The job is
// written only when it is the user's own regular file (never through a link), and a write the disk
// cut short is a failure.
qint32 AddToPrintFile(const QString& SourcePath, const QString& JobPath, qint32 Mode, qint32 FileType,
                      QString& ErrorText);

// Adds one page to the printer job `job` of the program folder with AddToPrintFile: the overlay
// `overlay` as bytes (with `mode`: kStartJob or kAppendToJob), then the data page `dataPage` as lines,
// appended. A failure (a missing file, a job that cannot be written) names the file and the job.
Status addPageToPrinterJob(const char* overlay, const char* dataPage, const char* job, qint32 mode = kAppendToJob);

// The PDF job: opened once as a byte file, every page's overlay and data page appended whole and
// unchanged, then closed. The bytes go into a new file of the program's own (AtomicFile: never through
// a link planted under the job's name) that takes the job's name only when close has put every byte
// on the disk: a job cut short (a missing form file, a full disk) never stands as the return's job.
class PdfJob {
public:
    PdfJob();
    ~PdfJob();
    PdfJob(const PdfJob&) = delete;
    PdfJob& operator=(const PdfJob&) = delete;

    // Begins the job that will replace `path`.
    Status create(const QString& path);
    // Appends the whole of a file. A missing file, or one that cannot be read or written into the job,
    // is a failure that drops the job.
    Status addFile(const QString& path);
    // The overlay's bytes, then the data page's bytes.
    Status addPage(const QString& overlayPath, const QString& dataPagePath);
    // Puts the job in place of its path. A job not closed is dropped with the object.
    Status close();
    bool isOpen() const { return file_ != nullptr; }

private:
    Status fail(const QString& message);
    std::unique_ptr<AtomicFile> file_;
};

}  // namespace vesk::printing
