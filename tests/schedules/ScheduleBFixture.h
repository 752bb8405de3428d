// A return and a record for the motor fuel, PST-2, prepaid, ST-4 and home-rule tests: the staged
// template in a workbook and a copy of the staged empty client database with one client (and, for
// multi-site cases, one site of it), the record standing on that row.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QVariantMap>
#include <memory>

#include "book/CellRef.h"
#include "book/Workbook.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "multisite/ClientSites.h"
#include "support/TestFolder.h"

namespace vesk::test {

class ScheduleBTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        setTaxYearValues();
        ASSERT_TRUE(book.read(VESK_STAGE_DIR "/Prog.vts"));
        ASSERT_TRUE(QFile::copy(VESK_STAGE_DIR "/empty/vesk_il.cdb", folder.file("vesk_il.cdb")));
        QFile::setPermissions(folder.file("vesk_il.cdb"), QFile::ReadOwner | QFile::WriteOwner);
        db = dao::Database::open(folder.file("vesk_il.cdb"));
    }
    void TearDown() override { CloseClientSites(); }

    // Adds the client "Pat's Fuel" with `fields` and stands rsClient-like `client` on it.
    dao::Recordset& singleSite(const QVariantMap& fields = {}) {
        insert("Client", QVariantMap{{"ClientName", "Pat's Fuel"}, {"MultiLoc", 0}}, fields);
        client = db->openTable("Client");
        client->setIndex("PrimaryKey");
        client->seek("=", QString("Pat's Fuel"));
        gbl().gblMultiLocFlag = 0;
        gbl().gblClientName = "Pat's Fuel";
        return *client;
    }
    // Adds the multi-site client "Pat's Fuel" with one site "North" holding `siteFields`, opens the
    // site recordset and stands it on the site.
    dao::Recordset& site(const QVariantMap& siteFields = {}) {
        singleSite({{"MultiLoc", 1}});
        insert("ST2Sites", QVariantMap{{"SiteName", "North"}, {"ClientName", "Pat's Fuel"}}, siteFields);
        gbl().gblMultiLocFlag = 2;
        OpenClientSites(db.get());
        rsClientSites()->moveFirst();
        return *rsClientSites();
    }
    QVariant clientField(const QString& f) {
        auto rs = db->openDynaset("SELECT " + f + " FROM Client WHERE ClientName = ?", {QString("Pat's Fuel")});
        return rs->value(0);
    }
    QVariant siteField(const QString& f) {
        auto rs = db->openDynaset("SELECT " + f + " FROM ST2Sites WHERE SiteName = 'North'");
        return rs->value(0);
    }
    QString text(const QString& a1) const { return book.text(a1); }
    QString entry(const QString& a1) const {
        const auto r = book::CellRef::parse(a1);
        return book.entry(r->row, r->col);
    }
    void enter(const QString& a1, const QString& e) {
        const auto r = book::CellRef::parse(a1);
        book.setEntry(r->row, r->col, e);
    }

    TestFolder folder;
    book::Workbook book;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<dao::Recordset> client;

private:
    void insert(const QString& table, QVariantMap base, const QVariantMap& fields) {
        for (auto it = fields.begin(); it != fields.end(); ++it) base.insert(it.key(), it.value());
        QStringList names, marks;
        QVariantList values;
        for (auto it = base.begin(); it != base.end(); ++it) {
            names << it.key();
            marks << "?";
            values << it.value();
        }
        db->execute(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")), values);
    }
};

}  // namespace vesk::test
