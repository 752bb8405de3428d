// The printers of the machine (CUPS destinations) and raw documents sent to one of them.
// Stands for the Windows print spooler: a raw document reaches the printer byte for byte.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/Status.h"

namespace vesk::printers {

// Names of the print destinations the print server knows, sorted by name. An unreachable server
// is a failure; a server without printers gives an empty list.
Status destinations(QStringList& names);

// The name of the default destination; empty when the server names none (no failure).
Status defaultDestination(QString& name);

// True when the server knows a destination of that exact name.
bool destinationExists(const QString& name);

// One document on one destination (raw unless said), written in pieces and then finished. A document that is
// neither finished nor already failed is cancelled when the object goes, so nothing half-written
// is printed.
class RawDocument {
public:
    RawDocument() = default;
    ~RawDocument();
    RawDocument(const RawDocument&) = delete;
    RawDocument& operator=(const RawDocument&) = delete;

    // What the document holds: raw bytes the printer takes as they stand, or a PDF the print server
    // turns into what the printer speaks.
    enum class Format { Raw, Pdf };
    // Starts a job of one document; fails when the destination does not exist or the server refuses
    // the job (a printer that takes no jobs). `title` is the document name shown in the print queue.
    Status open(const QString& destination, const QString& title, Format format = Format::Raw);
    // Appends bytes to the document; the server receives them unchanged.
    Status write(const char* data, qsizetype size);
    Status write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Ends the document and hands it to the printer. A document without a byte prints nothing: its
    // job is withdrawn (the print server refuses empty documents).
    Status finish();
    // Drops an open document without printing it.
    void cancel();

    bool isOpen() const { return open_; }
    int jobId() const { return jobId_; }

private:
    Status flush();
    void* http_ = nullptr;  // the connection that carries this document (http_t)
    QString destination_;
    QByteArray pending_;
    qint64 written_ = 0;
    int jobId_ = 0;
    bool open_ = false;
};

}  // namespace vesk::printers
