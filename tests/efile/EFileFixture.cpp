// Test support for the e-file writers: the staged template, a sample return and the written e-file.
#include "EFileFixture.h"

#include <QDate>
#include <QFile>

#include "core/Globals.h"
#include "efile/EFileRecord.h"

namespace vesk::test {

void EFileFixture::SetUp() {
    setTaxYearValues();
    TemplateSheet::SetUp();
    Globals& g = gbl();
    g.gblETIN = "T1234";
    g.gblEFIN = "123456";
    g.gblTypeOfPmt = "Check";
    g.gblPrepOnForms = "PrepDate";
    g.gblEFilePreparerName = "Able Tax Service              ";
    g.gblEFilePreparerPhone = "2175550100";
    g.gblTaxPayerSigner = "Maria Lopez                             ";
    g.gblEFileSignCode = "424242";
}

void EFileFixture::today(int year, int month, int day) {
    // Serial day numbers count from 30 December 1899.
    number("BN205", double(QDate(1899, 12, 30).daysTo(QDate(year, month, day))));
}

void EFileFixture::fillCheckReturn() {
    text("C2", "1234-5678");
    text("B5", "Corner Market");
    text("B6", "12 Elm Street");
    text("B7", "Springfield IL 62701");
    text("G57", "(217)555-0123");
    text("G1", "");
    text("I62", "XRDR.X");
    entry("I61", "0");
    text("C3", "MAR 1 - MAR 31, 2021");
    text("E4", "0321");
    text("BM200", "20210301");
    text("BI205", "20210331");
    entry("D9", "10650");
    text("B23", "Repairs");
    entry("D23", "1250.60");
    today(2021, 4, 12);
    wb.recalc();
}

QByteArray EFileFixture::fileBytes() const {
    QFile f(efile::stEFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList EFileFixture::fileLines() const {
    QStringList lines = QString::fromLatin1(fileBytes()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace vesk::test
