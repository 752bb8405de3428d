// The bench of the companion-return procedure tests: the schedule bench with the single-site client
// "Acme" loaded, its workbook the main window's.
#pragma once

#include "ScheduleBench.h"

namespace vesk::test {

class CompanionTest : public ScheduleBench {
protected:
    void SetUp() override {
        ScheduleBench::SetUp();
        loadClient("Acme", {{"LocCode", "083-0000-0"}});
    }
    dao::Recordset* client() { return databases().rsClient.get(); }
    // Sets `fields` on the client's row (the row stays current).
    void setClient(const QVariantMap& fields) {
        client()->edit();
        for (auto it = fields.begin(); it != fields.end(); ++it) client()->setValue(it.key(), it.value());
        client()->update();
    }
    QVariant clientField(const QString& field) { return ScheduleBench::clientField("Acme", field); }
    // Loads the site `name` of the multi-site client "Joe's Shops": multi-site mode, its row current.
    dao::Recordset& loadSite(const QString& name, const QVariantMap& fields = {}) {
        ScheduleBench::loadSite("Joe's Shops", name, fields);
        return *rsClientSites();
    }

    book::Workbook& book = main.book;
};

}  // namespace vesk::test
