// Reading the DOS client file and adding its clients.
#include "clients/DosImport.h"

#include <QDir>
#include <QFile>

#include "clients/ClientSave.h"
#include "core/Globals.h"

#include "core/SmallRoutines.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "platform/AnsiText.h"
#include "platform/FileDialog.h"
#include "platform/IgnoreFailure.h"
#include "platform/MsgBox.h"

namespace vesk::clients {

namespace {

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// Skips one line end (CR LF, LF or CR) at `i`.
qsizetype skipLineEnd(const QString& text, qsizetype i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') return i + 2;
    return i + 1;
}

const char* const kFieldOfValue[kDosValuesPerRecord] = {
    "Addr1", "Addr2", "Addr3", "Addr4", "Addr5", "ServiceDed", "ClientName", "IBTNo", "LocCode",
    "TransAddr1", "TransAddr2", "TransAddr3", "OtherDed1", "OtherDed2", "ClientPhone", "StClairMEDFlag",
    "GenRateX", "KOB"};

// Sets a field of an old client file's row.
void trySet(dao::Recordset& rs, const char* field, const QVariant& value) {
    ignoreFailure<dao::DaoError>("a value the field cannot take leaves it as a new row has it",
                                 [&] { rs.setValue(QLatin1String(field), value); });
}

}  // namespace

DosClientFile parseDosClientFile(const QByteArray& bytes) {
    const QString text = fromAnsi(bytes);
    QStringList values;
    bool brokenQuote = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool valueExpected = false;  // a comma was read: a value follows even at a line end
    while (i < n) {
        // Blanks before a value.
        while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
        if (i >= n) break;
        if (isLineEnd(text[i])) {
            if (valueExpected) values.append(QString());
            valueExpected = false;
            i = skipLineEnd(text, i);
            continue;
        }
        if (text[i] == u'\x1a') break;  // the old end-of-file mark
        QString value;
        if (text[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        value += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed) {
                brokenQuote = true;
                values.append(blankControlCharacters(value).trimmed());
                break;
            }
            // Anything after the closing quote up to the separator is not part of the value.
            while (i < n && text[i] != u',' && !isLineEnd(text[i])) ++i;
        } else {
            while (i < n && text[i] != u',' && !isLineEnd(text[i])) value += text[i++];
        }
        values.append(blankControlCharacters(value).trimmed());
        valueExpected = false;
        if (i < n && text[i] == u',') {
            ++i;
            valueExpected = true;
        } else if (i < n) {
            i = skipLineEnd(text, i);
        }
    }
    if (valueExpected) values.append(QString());

    DosClientFile file;
    const qsizetype whole = values.size() / kDosValuesPerRecord;
    for (qsizetype r = 0; r < whole; ++r) file.records.append(values.mid(r * kDosValuesPerRecord, kDosValuesPerRecord));
    file.partialValues = int(values.size() % kDosValuesPerRecord);
    if (brokenQuote && file.partialValues == 0 && !file.records.isEmpty()) {
        // The last value was cut inside its quotes: that record is not whole either.
        file.records.removeLast();
        file.partialValues = kDosValuesPerRecord;
    }
    return file;
}

DosImportReport importDosClients(dao::Recordset& rsClient, const DosClientFile& file) {
    DosImportReport report;
    // The names there are, for the saved return files: two clients never share one.
    ReturnFileOwners names;
    ignoreFailure<dao::DaoError>("an empty table has no first row; the database refuses any add itself", [&] {
        for (rsClient.moveFirst(); !rsClient.eof(); rsClient.moveNext()) names.add(rsClient.value("ClientName").toString());
    });
    int number = 0;
    for (const QStringList& v : file.records) {
        ++number;
        QString name = v[6];
        CleanFileName(name);
        const QString label = name.trimmed().isEmpty() ? QStringLiteral("Record %1").arg(number) : name.trimmed();
        if (name.trimmed().isEmpty()) {
            report.refused.append(label + QStringLiteral(": no client name"));
            continue;
        }
        if (name.size() > 32) {
            report.refused.append(label + QStringLiteral(": the name is longer than 32 characters"));
            continue;
        }
        if (const QString other = names.sharing(name); !other.isEmpty()) {
            report.refused.append(label + QStringLiteral(": its saved return would be the file of %1").arg(other));
            continue;
        }
        const bool sameAddress = v[9].isEmpty();
        try {
            rsClient.addNew();
            try {
                rsClient.setValue("ClientName", name);
                trySet(rsClient, "IBTNo", v[7]);
                trySet(rsClient, "KOB", v[17]);
                for (int k = 0; k < 5; ++k) trySet(rsClient, kFieldOfValue[k], v[k]);
                if (sameAddress) {
                    for (int k = 0; k < 5; ++k)
                        trySet(rsClient, QStringLiteral("TransAddr%1").arg(k + 1).toLatin1().constData(), v[k]);
                } else {
                    for (int k = 9; k < 12; ++k) trySet(rsClient, kFieldOfValue[k], v[k]);
                }
                trySet(rsClient, "ClientPhone", v[14]);
                trySet(rsClient, "MultiLoc", 0);
                trySet(rsClient, "LocCode", v[8]);
                trySet(rsClient, "GenRateX", v[16]);
                bool numeric = false;
                const int med = v[15].toInt(&numeric);
                if (numeric) trySet(rsClient, "StClairMEDFlag", med);
                trySet(rsClient, "MoQtrYrPayer", QStringLiteral("Mo"));
                trySet(rsClient, "PrepFlag", QStringLiteral("UseDefault"));
                trySet(rsClient, "ServiceDed", v[5]);
                trySet(rsClient, "OtherDed1", v[12]);
                trySet(rsClient, "OtherDed2", v[13]);
                rsClient.update();
            } catch (...) {
                rsClient.cancelUpdate();
                throw;
            }
            ++report.imported;
            names.add(name);
        } catch (const dao::DaoError& e) {
            report.refused.append(label + QStringLiteral(": ") +
                                  (e.number() == dao::err::kDuplicateKey ? QStringLiteral("a client of that name exists")
                                                                        : e.description()));
        }
    }
    return report;
}

QString dosImportSummary(const DosImportReport& report, const DosClientFile& file) {
    const QChar cr(u'\r');
    QStringList refused = report.refused;
    if (file.partialValues > 0) {
        refused.append(QStringLiteral("Last record: the file ends inside it (%1 of %2 values)")
                           .arg(file.partialValues)
                           .arg(kDosValuesPerRecord));
    }
    const QString count = report.imported == 1 ? QStringLiteral("1 client imported.")
                                               : QStringLiteral("%1 clients imported.").arg(report.imported);
    QString text;
    if (refused.isEmpty()) {
        text = QStringLiteral("Vesk Tax DOS Clients converted.") + cr + count + cr + cr;
    } else {
        text = count + cr + QStringLiteral("Not imported:") + cr;
        for (const QString& line : refused) text += QStringLiteral("  ") + line + cr;
        text += cr;
    }
    return text + QStringLiteral("Use Edit to check and make sure") + cr + QStringLiteral("each one is OK...  Taking you there now.");
}

bool ImportDosClientFile(dao::Recordset& rsClient, const std::function<bool()>& mayReplaceReturn) {
    FileOpenRequest request;
    request.title = QStringLiteral("Open");
    request.initialFolder = QDir::homePath();
    request.filter = QStringLiteral("Vesk Tax DOS Clients File to Convert (*.VTC)|*.VTC");
    const QString path = ShowFileOpen(request);
    if (path.isEmpty()) return false;
    gbl().gblDialogFileName = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("The file ") + path + QStringLiteral(" could not be read: ") + file.errorString(),
               vbOKOnly + vbExclamation, QStringLiteral("Converting Clients"));
        return false;
    }
    const DosClientFile parsed = parseDosClientFile(file.readAll());
    file.close();
    if (mayReplaceReturn && !mayReplaceReturn()) return false;
    const DosImportReport report = importDosClients(rsClient, parsed);
    MsgBox(dosImportSummary(report, parsed), vbOKOnly, QStringLiteral("Finished Converting Clients"));
    return true;
}

}  // namespace vesk::clients
