// Test support for the e-file writers: a return workbook loaded from the staged template and filled with
// a handful of inputs, a temporary home for the e-file work folder, and reads of the written e-file.
#pragma once

#include <QStringList>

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

    // The e-file's bytes and its lines (without CR LF).
    QByteArray fileBytes() const;
    QStringList fileLines() const;

    TestFolder folder;
};

}  // namespace vesk::test
