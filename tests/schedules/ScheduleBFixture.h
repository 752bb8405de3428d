// The bench of the motor fuel, PST-2, prepaid, ST-4 and home-rule procedure tests: the schedule bench
// with the client "Pat's Fuel" (or its site "North") as the record and the main window's workbook
// as the return, addressed by A1 names.
#pragma once

#include "ScheduleBench.h"
#include "book/CellRef.h"

namespace vesk::test {

class ScheduleBTest : public ScheduleBench {
protected:
    void SetUp() override {
        ScheduleBench::SetUp();
        setTaxYearValues();  // the start-up's PST-2 rates
    }
    // The single-site client "Pat's Fuel" with `fields`, rsClient on its row.
    dao::Recordset& singleSite(const QVariantMap& fields = {}) {
        loadClient("Pat's Fuel", fields);
        return *databases().rsClient;
    }
    // The multi-site client "Pat's Fuel" with its site "North" (`fields`) loaded.
    dao::Recordset& siteRow(const QVariantMap& fields = {}) {
        loadSite("Pat's Fuel", "North", fields);
        return *rsClientSites();
    }
    QVariant clientField(const QString& f) { return ScheduleBench::clientField("Pat's Fuel", f); }
    QVariant siteField(const QString& f) { return ScheduleBench::siteField("North", f); }
    QString text(const QString& a1) const { return book.text(a1); }
    QString entry(const QString& a1) const {
        const auto r = book::CellRef::parse(a1);
        return book.entry(r->row, r->col);
    }
    void enter(const QString& a1, const QString& e) {
        const auto r = book::CellRef::parse(a1);
        book.setEntry(r->row, r->col, e);
    }

    book::Workbook& book = main.book;
};

}  // namespace vesk::test
