// Test support for the e-file writers: a return workbook loaded from the staged template and filled with
// a handful of inputs, a temporary home for the e-file work folder, and reads of the written e-file.
#pragma once

#include <QStringList>
#include <memory>

#include "dao/Database.h"

#include "support/TestFolder.h"
#include "support/TemplateSheet.h"

namespace vesk::test {

class EFileFixture : public TemplateSheet {
protected:
    void SetUp() override;

    // Today as the template's date cell BN205 sees it.
    void today(int year, int month, int day);
    // A monthly return of March 2021 for "Corner Market" with receipts, a sales-of-service deduction and
    // a telephone, recalculated.
    void fillCheckReturn();
    // The same return with an ST-4 (MPEA sales of 10,000), an ST-14 (soft drinks) and an ST-8 (tires),
    // each due with the ST-1 (gblST4Flag, gblST8Default and gblST14Default set).
    void fillCompanionReturn();
    // The client pays by debit: bank fields as the client setup stores them, and the debit window's OK
    // with the amounts it shows.
    void payByDebit();
    // The client pays by debit, with its bank fields as the client setup stores them.
    void debitClient();
    // The single-site client "Corner Market" in a copy of the empty client database, picked (rsClient
    // on its row), with `fields` on its row; the database is closed again after the test.
    void pickClient(const QVariantMap& fields = {});
    void TearDown() override;

    // A copy of the empty client database with the multi-site client "Corner Market" as the open
    // client (gblClientName, gblMultiLocFlag 2).
    std::unique_ptr<dao::Database> openMultiSiteClient();

    // The e-file's bytes and its lines (without CR LF).
    QByteArray fileBytes() const;
    QStringList fileLines() const;

    TestFolder folder;
};

}  // namespace vesk::test
