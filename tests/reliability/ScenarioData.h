// The fixture values of the crash and two-workstation tests, shared by the child that writes them
// and the test that checks them.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "clients/ClientRecord.h"
#include "clients/SiteRecord.h"
#include "worksheet/YtdSummary.h"

namespace vesk {
namespace book {
class Workbook;
}
namespace test {

// The letter of a data folder ("A" for ".../A/"), written into its clients so that two folders'
// clients of the same name differ.
QString folderMark(const QString& data);

ClientSetupValues clientValues(const QString& name, const QString& data);
clients::SiteIdentity siteIdentity(const QString& client, const QString& site);
std::vector<YtdRow> ytdRows(const QString& client, int count);
YtdRow printedYtdRow();
std::vector<YtdRow> editedYtdRows();

// A saved return of the client, and the change the save writes.
QByteArray returnBytes(const QString& client, const QString& data);
void changeReturn(book::Workbook& book);

// A small, whole PDF (version 1 and 2 differ in their text).
QByteArray archivedPdf(const QString& client, int version);

}  // namespace test
}  // namespace vesk
