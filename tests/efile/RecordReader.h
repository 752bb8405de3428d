// A reader of e-file lines for the tests, written from the record layouts and independent of the
// writers' tables: it cuts a line into its fields by their widths and names each field that differs,
// so a shifted column shows as the field where it starts.
#pragma once

#include <QHash>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace vesk::test {

struct LayoutField {
    const char* name;
    int width;
    const char* fixed = nullptr;  // a text the field always holds (an empty text: blanks); null: varies
};
using Layout = std::vector<LayoutField>;

// The line has the layout's length, every fixed field holds its text, and every field named in
// `expected` holds that value (a name that stands twice is checked in both places).
::testing::AssertionResult readsAs(const QString& line, const Layout& layout,
                                   const QHash<QString, QString>& expected = {});

// The value of the named field (its first place) in a line of the layout.
QString fieldOf(const QString& line, const Layout& layout, const QString& name);

// 13-character amount text of a figure: whole dollars, zero-filled to 11 digits, and "00".
QString amount13(double figure);

// The layouts of the e-file records.
const Layout& fileHeaderLayout(const char* marker);
const Layout& returnHeaderLayout(const char* marker);
const Layout& transmissionTrailerLayout(const char* marker);
const Layout& fileTrailerLayout(const char* marker);
const Layout& st4ReturnLayout();
const Layout& st8ReturnLayout();
const Layout& st14ReturnLayout();
const Layout& st7SiteLayout();
const Layout& debitLayout(const char* marker);

}  // namespace vesk::test
