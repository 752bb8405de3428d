// The fixture values of the crash and two-workstation tests.
#include "ScenarioData.h"

#include <QDir>

#include "book/Workbook.h"
#include "support/ClientDatabase.h"

namespace vesk::test {

// Computes the fixtures from a client's name, a folder's letter, a count or a version, with no
// stored state, so the process that writes them and the one that checks them get equal values.
// Some checks repeat the values as literals, such as checkReturn's "Acme A", 100 and 250, and have
// to change along with them.
QString folderMark(const QString& data) { return QDir(data).dirName(); }

ClientSetupValues clientValues(const QString& name, const QString& data) {
    ClientSetupValues v = setupValues(name);
    v.Addr1 = name + " Inc.";
    v.Addr2 = "1 Main Street, folder " + folderMark(data);
    v.Addr3 = "Springfield IL 62701";
    v.ClientPhone = "(217)555-0100";
    v.MultiLoc = 1;
    v.ServiceDed = "10";
    return v;
}

clients::SiteIdentity siteIdentity(const QString& client, const QString& site) {
    clients::SiteIdentity s;
    s.SiteName = site;
    s.ClientName = client;
    s.Addr1 = site + " store";
    s.Addr2 = "2 Side Street";
    // The name's ending decides: a site not ending in "North" gets South's codes.
    s.LocCode = site.endsWith("North") ? "016-0001-1" : "016-0002-2";
    s.SiteCode = site.endsWith("North") ? "001" : "002";
    s.TownName = "Springfield";
    s.GenRateX = "XRDCH.X";
    return s;
}

std::vector<YtdRow> ytdRows(const QString& client, int count) {
    std::vector<YtdRow> rows;
    // The name's length is added to the first amount: for Acme, month 2 gives 2000 + 4 = 2004.
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("%1/2021").arg(i, 2, 10, QLatin1Char('0')), 1000.0 * i + client.size(), 10.0 * i,
                        0, 62.5 * i});
    return rows;
}

YtdRow printedYtdRow() { return {QStringLiteral("04/2021"), 4321, 12, 3, 270.06}; }

std::vector<YtdRow> editedYtdRows() {
    // The February row equals the second of ytdRows("Acme", 3); April is the printed row with its
    // first and last amounts raised.
    return {{QStringLiteral("02/2021"), 2004, 20, 0, 125}, {QStringLiteral("04/2021"), 4400, 12, 3, 275}};
}

QByteArray returnBytes(const QString& client, const QString& data) {
    return QStringLiteral("VESKBOOK 1\n"
                          "sheet \"prog\"\n"
                          "name TotReceipts = $D$9\n"
                          "A1 = \"%1 %2\" | bold\n"
                          "D9 = 100 | fmt \"#,##0.00\" unlocked\n"
                          "D10 = =D9*2 | fmt \"#,##0.00\"\n"
                          "end 3\n")
        .arg(client, folderMark(data))
        .toUtf8();
}

void changeReturn(book::Workbook& book) {
    // Appends to the present title, so a second call on the same book would add the word twice.
    // D10 is left to its formula.
    book.setText(1, 1, book.text(1, 1) + " changed");
    book.setNumber(9, 4, 250);
}

QByteArray archivedPdf(const QString& client, int version) {
    // Real enough for a byte compare: a header, a body that names the client and the version, an end.
    QByteArray body = QStringLiteral("%% archived return of %1, version %2\n").arg(client).arg(version).toUtf8();
    // The filler doubles from version 1 to 2, so the two also differ in size.
    body += QByteArray(4096 * version, 'x');
    return "%PDF-1.4\n" + body + "\n%%EOF\n";
}

}  // namespace vesk::test
