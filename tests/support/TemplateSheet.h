// Test support: a fresh return workbook loaded from the staged template, with puts and reads by A1 name.
#pragma once

#include "book/Workbook.h"

#include <QString>
#include <gtest/gtest.h>

namespace vesk::test {

class TemplateSheet : public ::testing::Test {
protected:
    void SetUp() override;

    // As the windows and loads put them: an entry (a number text becomes a number), a plain text, a number.
    void entry(const char* a1, const QString& value);
    void text(const char* a1, const QString& value);
    void number(const char* a1, double value);
    // A client header as a load writes it: location code G1, rate code I62, MED flag I61.
    void location(const QString& locCode, const QString& rateCode, int med = 0);
    // A monthly period: label C3 ("MAR 1 - MAR 31, 2021"), due C4, code E4 ("0321"), start BM200, end BI205.
    void period(const QString& label, const QString& code, const QString& start, const QString& end);

    QString shown(const char* a1) const;
    double value(const char* a1) const;

    book::Workbook wb;
};

}  // namespace vesk::test
