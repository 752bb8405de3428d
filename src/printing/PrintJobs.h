// Print jobs: the form pages with their overlays and data pages, AddToPrintFile that appends one
// overlay or data page to a printer job, and the PDF job that the converter turns into a PDF.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include "platform/Status.h"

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
// kSourceFileNotFound and "Source File Was Not Found" and leaves the job untouched.
qint32 AddToPrintFile(const QString& SourcePath, const QString& JobPath, qint32 Mode, qint32 FileType,
                      QString& ErrorText);

// The PDF job: opened once as a byte file, every page's overlay and data page appended whole and
// unchanged, then closed.
class PdfJob {
public:
    // Creates the job anew (an existing file is emptied).
    Status create(const QString& path);
    // Appends the whole of a file; a missing file adds nothing and is not created.
    Status addFile(const QString& path);
    // The overlay's bytes, then the data page's bytes.
    Status addPage(const QString& overlayPath, const QString& dataPagePath);
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }

private:
    QFile file_;
};

}  // namespace vesk::printing
