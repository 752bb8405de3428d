// A small e-file of each form, for the gateway's acknowledgements in tests.
#include "support/gateway/TestGateway.h"

namespace vesk::test {

namespace {

// Builds a five-record e-file whose lines end in CRLF and open with a 13-character marker picked
// from the form name; an unrecognised form gets the ST-14 marker. Fields sit at fixed columns, so
// a changed literal can shift what a column reader finds.
QByteArray markerOf(const QString& form) {
    if (form == QLatin1String("ST-1")) return "***ST1V3.0***";
    if (form == QLatin1String("ST-4")) return "***ST4V1.0***";
    if (form == QLatin1String("ST-8")) return "***ST8V1.0***";
    return "***ST14V1.0**";
}

// Columns count from 1, and anything already at or past `column` is cut: a 21-character line
// padded to 33 gains 11 blanks.
QByteArray padded(QByteArray line, int column, const QByteArray& text) {
    if (line.size() < column - 1) line.append(QByteArray(column - 1 - line.size(), ' '));
    return line.left(column - 1) + text;
}

}  // namespace

QByteArray sampleEFile(const QString& form) {
    const QByteArray m = markerOf(form);
    QByteArray out;
    out += padded(m + "FHD" + "ETIN0", 33, "00002") + "\r\n";
    out += padded(padded(m + "THD123456" + "RTN     00000001", 39, "12345678"), 52, "20210630") + "\r\n";
    out += padded(m + "RTN" + "RTN     0000000100002", 38, "12345678     20210630 0000012500") + "\r\n";
    out += m + "TTR\r\n";
    out += padded(m + "FTREOF     ", 33, "00002") + "\r\n";
    return out;
}

}  // namespace vesk::test
