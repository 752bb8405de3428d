// The ST-1-X amended return's XFDF data file: column A (the return as first filed) starts it and
// leaves the payment due in ST1XOrigDue.txt; column B (the corrected return) completes it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/Status.h"

namespace vesk {

namespace book {
class Workbook;
}

namespace amended {

inline constexpr char kST1XDataFile[] = "ST1Xdata.xfdf";
inline constexpr char kST1XOrigDueFile[] = "ST1XOrigDue.txt";
inline constexpr char kST1XFormFile[] = "ST-1-X.pdf";

// The file identifier ("original", "modified") of the ST-1-X.pdf form the program ships. The
// closing line of the data file repeats both, so a viewer matches the data with that form.
inline constexpr char kST1XFormIdOriginal[] = "5A3C91E07B4D2F6881C0A9E3D47F1B26";
inline constexpr char kST1XFormIdModified[] = "5A3C91E07B4D2F6881C0A9E3D47F1B26";

// Paths of the data file and the due file in the PDF folder.
QString st1xDataPath();
QString st1xOrigDuePath();

// One field of the data file: the form field's name and its value text.
struct XfdfField {
    QString name;
    QString value;
    bool operator==(const XfdfField&) const = default;
};

// Value rules applied to a cell's displayed text.
// Amount: a shown number ("1,234.50", "(1,234)", "-12") rounded to a whole number, halves away
// from zero, as plain digits with a leading "-" when negative; any other text gives "0".
QString amountValue(const QString& shown);
// Rate: "." followed by the text ("0625" gives ".0625").
QString rateValue(const QString& shown);
// Name: every "&" and "<" written as a character reference.
QString nameValue(const QString& shown);
// The text cut or padded with blanks to exactly `width` characters.
QString fixedWidthValue(const QString& shown, int width);

// Lines of the data file, each ended by CR LF, in UTF-8.
QByteArray xfdfHeadLine();
QByteArray xfdfFieldLine(const XfdfField& field);
QByteArray xfdfClosingLine();

// The 118 fields of column A, read from the displayed texts of the return's ST-1 image.
QList<XfdfField> columnAFields(const book::Workbook& book);
// The 87 amount fields of column B, read the same way.
QList<XfdfField> columnBFields(const book::Workbook& book);
// The derived fields that follow column B: "119" always, "120", "121" and "1" when not 0.
QList<XfdfField> derivedFields(qint64 originalDue, qint64 correctedDue);

// Writes the data file anew (head and column A, the fields element left open) and then the due
// file, both in the PDF folder. Every cell is read before a file is written. A failure says which
// file could not be written; the steps before it stay done.
Status WriteST1XColumnA(const book::Workbook& book);

// Completes the data file: the column B fields, the derived fields and the closing line. Refuses,
// leaving the data file as it was, when column A has not been saved (no due file, or no data file
// ending in an open column A part) or column B has already been saved after it.
Status WriteST1XColumnB(const book::Workbook& book);

}  // namespace amended
}  // namespace vesk
