// The fillable ST-1-X form the program ships (an AcroForm PDF with a field for every name the
// XFDF data uses), the filling of that form from the data file, and the commands that open the
// filled form and archive the data.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "amended/ST1XData.h"
#include "platform/Status.h"

namespace vesk::amended {

// The name of the filled form written beside the data file in the PDF folder.
inline constexpr char kST1XFilledFile[] = "ST1Xdata.pdf";

// The ST-1-X form: three pages (the return, Schedule A, Schedule B) whose text fields carry the
// names of the data file; its trailer carries the file identifier the data file's closing line names.
QByteArray buildST1XFormPdf();

// The names of the form's text fields, in page order.
QStringList st1xFormFieldNames();

// The fields of an XFDF data file, in file order. A document that is not closed (column A saved
// alone) gives the fields read up to its end.
QList<XfdfField> readXfdfFields(const QByteArray& xfdf);

// Fills `form` (a form written by buildST1XFormPdf) with `fields` by an incremental update: each
// named field gets its value and an appearance that shows it. Names the form lacks are ignored.
Status fillST1XForm(const QByteArray& form, const QList<XfdfField>& fields, QByteArray& filled);

// Show/Edit ST-1-X: copies the form from the program folder into the PDF folder, fills it from the
// data file into ST1Xdata.pdf there and hands that file to the shell. On success `opened` is the
// filled form's path; the shell's own outcome is not examined.
Status OpenST1XForm(QString* opened = nullptr);

// The archive copy's path without its extension: "<archive folder>/<client> <first 4 and last 4
// characters of the period label> ST1X".
QString st1xArchiveBase(const QString& archiveYearPath, const QString& clientName, const QString& periodLabel);

// Archive ST-1-X: creates the archive folder when missing and copies the data file there as
// "<base>.xfdf", replacing an earlier copy; the filled form goes beside it as "<base>.pdf" so the
// archived amended return opens like any archived return.
Status ArchiveST1X(const QString& archiveYearPath, const QString& clientName, const QString& periodLabel);

}  // namespace vesk::amended
