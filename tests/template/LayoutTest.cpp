// The template's layout: sheet, defined names, shown formats, cell protection; and the rate codes that a
// location pick derives, which the town table is built on.
#include "support/TemplateSheet.h"

#include "book/CellRef.h"
#include "clients/RateCode.h"

namespace vesk::test {

namespace {

using Layout = TemplateSheet;

// Looks each defined name up in the workbook and compares its range with the cells written out
// here, then checks that selecting a name moves the active cell there. NamedCellsTest expects its
// constants TotReceipts and HR_FLAG at the same D9 and X930, so a move of either cell touches both
// tests.
TEST_F(Layout, SheetAndDefinedNames) {
    EXPECT_EQ(wb.sheetName(), "prog");
    const struct {
        const char* name;
        const char* range;
    } names[] = {{"TotReceipts", "D9"},      {"TransBody", "A101:A112"}, {"HR", "Y925"},
                 {"HR_FLAG", "X930"},         {"NEW_HR", "X927"},         {"BLANK_MARK", "R550"},
                 {"YTD_COUNT", "B126:B142"}};
    for (const auto& n : names) {
        const auto r = wb.nameRange(QString::fromLatin1(n.name));
        // The assertion has to come before r is dereferenced; it ends the whole test, so names
        // after a missing one are not checked in that run.
        ASSERT_TRUE(r.has_value()) << n.name;
        EXPECT_EQ(r->name(), QString::fromLatin1(n.range)) << n.name;
    }
    EXPECT_TRUE(wb.selectRange("TotReceipts"));
    EXPECT_EQ(wb.activeCell().name(), "D9");
}

TEST_F(Layout, TemplateValuesOfAFreshReturn) {
    wb.recalc();
    // The phone cell starts as 18 underscores, not as an empty text; the Telephone test of
    // TextForms relies on this placeholder to get ten zeros in the e-file text.
    EXPECT_EQ(shown("G57"), QString(18, '_'));
    EXPECT_EQ(shown("I62"), "XRDR.X");
    EXPECT_EQ(value("Q15"), 1000);
    EXPECT_EQ(value("R337"), 1);
    EXPECT_EQ(value("R550"), 0);
    EXPECT_EQ(value("X930"), 0);
    EXPECT_EQ(shown("X433"), "0");
    EXPECT_EQ(shown("B180"), "Electronically Filed IL ST-1/ST-2 Final Status");
    EXPECT_EQ(shown("J64"), "<-TIRE TAX MARKER");
    // The arguments are row, then column counted from A as 1, so H39 is (39, 8).
    EXPECT_TRUE(wb.hasFormula(39, 8));   // H39 = BF354
    EXPECT_TRUE(wb.hasFormula(15, 14));  // N15 = I59
    EXPECT_FALSE(wb.circular());
}

TEST_F(Layout, EmptyClientCellsCopyAsEmptyTexts) {
    // A return whose address lines, preparer lines and period the program left empty prints nothing there.
    entry("R337", "2");
    wb.recalc();
    // In a spreadsheet a plain reference to an empty cell yields 0, so each of these copies has to
    // turn empty input into an empty text or a stray 0 would print.
    for (const char* cell : {"BF6", "BI6", "BG41", "BF59", "BF60", "BF61", "BF62", "BF63", "BJ48", "BJ50", "BQ16",
                             "CA18", "BF143", "BF186", "BK195", "BW205", "C86", "A125", "AK7", "BG74"}) {
        EXPECT_EQ(shown(cell), "") << cell;
    }
}

TEST_F(Layout, ShownFormatsAndProtection) {
    entry("D9", "10650");
    EXPECT_EQ(shown("D9"), "10,650.00");
    EXPECT_EQ(shown("H47"), "639.00");
    EXPECT_EQ(shown("E8"), "0.065");
    EXPECT_TRUE(wb.sheetProtected());
    // The user types receipts and deductions; the computed lines are locked.
    for (const char* cell : {"D8", "D9", "D11", "D22", "B29", "B30", "F24", "H24", "F26", "H26", "F31", "F35",
                             "H35", "H38", "D45", "D47", "D48", "D50", "D52"}) {
        const auto c = book::CellRef::parse(QString::fromLatin1(cell)).value();
        EXPECT_TRUE(wb.cellEditable(c.row, c.col)) << cell;
    }
    for (const char* cell : {"D10", "D23", "D24", "D25", "D34", "E8", "H9", "H18", "H27", "H47", "D53"}) {
        const auto c = book::CellRef::parse(QString::fromLatin1(cell)).value();
        EXPECT_FALSE(wb.cellEditable(c.row, c.col)) << cell;
    }
}

TEST(RateCode, PickedLocationGivesRegionAndCode) {
    // The county prefix alone does not settle the code: 016 leads to XRDCH.X, XRDCW.X and XRDC.X,
    // and 022 to XRDCH.X and XRDDW.X.
    const struct {
        const char* loc;
        const char* code;  // with method D
    } cases[] = {
        {"049-0015-4", "XRDR.X"},  {"060-0025-8", "XRDR.X"},  {"082-0052-1", "XRDR.X"},
        {"016-0001-1", "XRDCH.X"}, {"022-0068-6", "XRDCH.X"}, {"016-0122-9", "XRDCW.X"},
        {"016-0168-7", "XRDCW.X"}, {"016-0049-4", "XRDC.X"},  {"022-0002-3", "XRDDW.X"},
        {"001-0004-8", "XRDO.X"},  {"100-0001-1", "XRDO.X"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clients::rateCodeForLocation(QString::fromLatin1(c.loc), 'D'), QString::fromLatin1(c.code))
            << c.loc;
    }
    EXPECT_EQ(clients::rateCodeForLocation("016-0049-4", 'T'), "XRTC.X");
}

// The second argument is the flag's present value. The 082 rows pass the opposite of what they
// expect, so handing the flag back unchanged would fail them; the last two rows expect exactly
// that, once for 1 and once for 0.
TEST(RateCode, StClairMedFlag) {
    EXPECT_EQ(clients::stClairMedFlagForLocation("082-0052-1", 1), 0);  // listed: unchecked
    EXPECT_EQ(clients::stClairMedFlagForLocation("082-0024-6", 1), 0);
    EXPECT_EQ(clients::stClairMedFlagForLocation("082-5000-9", 0), 1);  // other St. Clair: checked
    EXPECT_EQ(clients::stClairMedFlagForLocation("082-0007-6", 0), 1);
    EXPECT_EQ(clients::stClairMedFlagForLocation("016-0001-1", 1), 1);  // elsewhere: unchanged
    EXPECT_EQ(clients::stClairMedFlagForLocation("060-0025-8", 0), 0);
}

}  // namespace

}  // namespace vesk::test
