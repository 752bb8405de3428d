// Printers through libcups: the destination list, the default destination and raw jobs.
#include "platform/Printers.h"

#include <cups/cups.h>

namespace vesk::printers {
namespace {

// Writes smaller than this are gathered first, so a caller may hand over single bytes cheaply.
constexpr qsizetype kFlushSize = 64 * 1024;

// CUPS keeps one last error per thread, and a later CUPS call may replace it, so callers copy this
// text before they close a connection or cancel a job.
QString lastError() { return QString::fromUtf8(cupsLastErrorString()); }

// "Not found" is an answer from a working server (no printers, no default), so it doesn't count as
// a failure.
bool serverFailed() {
    const ipp_status_t status = cupsLastError();
    return status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND;
}

http_t* asHttp(void* p) { return static_cast<http_t*>(p); }

}  // namespace

Status destinations(QStringList& names) {
    names.clear();
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        // An entry with an instance is a saved set of options for a queue that is also listed
        // without one; skipping it keeps the queue from appearing twice.
        if (dests[i].instance == nullptr) names << QString::fromUtf8(dests[i].name);
    }
    cupsFreeDests(count, dests);
    // A count of zero is ambiguous by itself; the last status tells an empty server from a failed
    // request.
    if (count == 0 && serverFailed()) return Status::error(lastError());
    names.sort();
    return Status::ok();
}

Status defaultDestination(QString& name) {
    name.clear();
    // A null name asks for the default destination.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (dest == nullptr) return serverFailed() ? Status::error(lastError()) : Status::ok();
    name = QString::fromUtf8(dest->name);
    cupsFreeDests(1, dest);
    return Status::ok();
}

bool destinationExists(const QString& name) {
    if (name.isEmpty()) return false;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr);
    if (dest == nullptr) return false;
    cupsFreeDests(1, dest);
    return true;
}

RawDocument::~RawDocument() { cancel(); }

// The members are set only after the server has accepted both job and document, so a failed start
// leaves the object closed and must clean up through its local variables. A document still open is
// dropped first.
Status RawDocument::open(const QString& destination, const QString& title, Format format) {
    cancel();
    if (!destinationExists(destination)) return Status::error("unknown printer: " + destination);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (http == nullptr) return Status::error(lastError());
    const QByteArray name = destination.toUtf8();
    const QByteArray docTitle = title.toUtf8();
    const int job = cupsCreateJob(http, name.constData(), docTitle.constData(), 0, nullptr);
    if (job == 0) {
        const QString message = lastError();
        httpClose(http);
        return Status::error(message);
    }
    // The final 1 marks this as the last document of the job.
    if (cupsStartDocument(http, name.constData(), job, docTitle.constData(),
                          format == Format::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        const QString message = lastError();
        // The job already exists on the server at this point, so it is withdrawn rather than left
        // there empty.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        httpClose(http);
        return Status::error(message);
    }
    http_ = http;
    destination_ = destination;
    jobId_ = job;
    open_ = true;
    pending_.clear();
    written_ = 0;
    return Status::ok();
}

// The gathered bytes are dropped even when sending fails; both callers then cancel the whole
// document, so nothing is sent twice.
Status RawDocument::flush() {
    if (pending_.isEmpty()) return Status::ok();
    const http_status_t status =
        cupsWriteRequestData(asHttp(http_), pending_.constData(), static_cast<size_t>(pending_.size()));
    pending_.clear();
    if (status != HTTP_STATUS_CONTINUE) return Status::error(lastError());
    return Status::ok();
}

Status RawDocument::write(const char* data, qsizetype size) {
    if (!open_) return Status::error("no document is open");
    pending_.append(data, size);
    written_ += size;
    // Writes of 40,000 and 30,000 bytes gather 70,000, which passes 65,536 and goes out in one
    // piece.
    if (pending_.size() >= kFlushSize) {
        Status s = flush();
        if (!s) { cancel(); return s; }
    }
    return Status::ok();
}

Status RawDocument::finish() {
    if (!open_) return Status::error("no document is open");
    // Tests the running total, since pending_ is also empty right after a flush.
    if (written_ == 0) {
        cancel();
        return Status::ok();
    }
    Status s = flush();
    if (!s) { cancel(); return s; }
    const ipp_status_t status = cupsFinishDocument(asHttp(http_), destination_.toUtf8().constData());
    const QString message = lastError();
    httpClose(asHttp(http_));
    http_ = nullptr;
    // Closed whatever the status, so the destructor won't cancel a job already handed over.
    open_ = false;
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) return Status::error(message);
    return Status::ok();
}

// Does nothing once closed, so the destructor and the error paths can call it at any time.
void RawDocument::cancel() {
    if (!open_) return;
    // Cancel on a connection of its own: this document's connection is in the middle of a request.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.toUtf8().constData(), jobId_, 0);
    httpClose(asHttp(http_));
    http_ = nullptr;
    open_ = false;
    pending_.clear();
}

}  // namespace vesk::printers
