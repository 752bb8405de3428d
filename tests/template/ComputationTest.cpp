// The return computation: the worked examples of the ST-1 lines, the schedules and the companion returns,
// each figured by hand in its comment.
#include "support/TemplateSheet.h"

namespace vesk::test {

namespace {

class Computation : public TemplateSheet {
protected:
    void SetUp() override {
        TemplateSheet::SetUp();
        // A monthly return of March 2021, in a location without home rule.
        period("MAR 1 - MAR 31, 2021", "0321", "20210301", "20210331");
    }
};

TEST_F(Computation, EmptyReturnIsAllZero) {
    location("", "XRDR.X");
    wb.recalc();
    EXPECT_NEAR(value("N180"), 0.065, 1e-12);
    EXPECT_NEAR(value("N284"), 1.0125, 1e-12);
    for (const char* line : {"D10", "D23", "D24", "D25", "D32", "D33", "D34", "H9", "H14", "H16", "F18", "H18",
                             "H27", "H28", "H36", "H41", "H42", "H45", "H47", "D53", "S40", "E166"}) {
        EXPECT_EQ(value(line), 0) << line;
    }
    EXPECT_EQ(shown("D92"), "  -0-");
    EXPECT_EQ(shown("C93"), "");
    EXPECT_FALSE(wb.circular());
}

TEST_F(Computation, ReceiptsOnlyOnDCode) {
    // 10,650 at 6.5 %: 10,650 / 1.065 = 10,000 taxable, 650 tax; discount 1.75 % of 650 = 11.375 -> 11.
    location("", "XRDR.X");
    entry("D9", "10650");
    wb.recalc();
    EXPECT_EQ(value("P68"), 650);
    EXPECT_EQ(value("H9"), 650);
    EXPECT_EQ(value("D34"), 650);
    EXPECT_EQ(value("H16"), 10000);
    EXPECT_EQ(value("F18"), 10000);
    EXPECT_EQ(value("H18"), 650);
    EXPECT_EQ(value("H27"), 650);
    EXPECT_EQ(value("H28"), 11);
    EXPECT_EQ(value("H47"), 639);
    EXPECT_EQ(shown("D92"), "639.00");
    EXPECT_EQ(value("J8"), 10650);  // the filing figure of line 1
    EXPECT_EQ(value("J11"), 650);
    EXPECT_FALSE(wb.circular());
}

TEST_F(Computation, OutOfStateLocationReportsOnLine6) {
    // A location code beginning with "2": 10,625 at 6.25 % -> 10,000 on line 6a with 625 tax, nothing on line 4.
    location("203-0099-9", "XRDO.X");
    entry("D9", "10625");
    EXPECT_EQ(value("H9"), 625);
    EXPECT_EQ(value("F22"), 10000);
    EXPECT_EQ(value("H22"), 625);
    EXPECT_EQ(value("F18"), 0);
    EXPECT_EQ(value("H18"), 0);
    EXPECT_EQ(value("H27"), 625);
}

TEST_F(Computation, SmallRemainderLeavesLine4aAtZero) {
    // F24 (food from outside the state) does not enter the tax collected: line 3 stays 10,000.
    location("", "XRDR.X");
    entry("D9", "10650");
    entry("F24", "9998.5");
    EXPECT_EQ(value("F18"), 0);  // remainder 1.50
    entry("F24", "9997.5");
    EXPECT_EQ(value("F18"), 2.5);
}

TEST_F(Computation, Line4bOneDollarOffTakesTheTaxCollected) {
    location("", "XRDR.X");
    entry("D9", "10650");
    // Typed tax collected 651: line 2 is 651, (10,650 - 651) x 0.065 = 649.935 -> 650, one below 651.
    entry("H9", "651");
    EXPECT_EQ(value("H18"), 651);
    // 660: (10,650 - 660) x 0.065 = 649.35 -> 649, not one dollar off.
    entry("H9", "660");
    EXPECT_EQ(value("H18"), 649);
}

TEST_F(Computation, AnnualDiscount) {
    location("", "XRDR.X");
    text("C3", "JAN 1 - DEC 31, 2020");
    // 3,276.92 at 6.5 % gives 200 tax: 1.75 % is 3.50, the annual return takes 5.
    entry("D9", "3276.92");
    EXPECT_EQ(value("H27"), 200);
    EXPECT_EQ(value("H28"), 5);
    // 49.15 gives 3 tax: the whole tax.
    entry("D9", "49.15");
    EXPECT_EQ(value("H27"), 3);
    EXPECT_EQ(value("H28"), 3);
    // 57,500 gives 57,500 / 1.065 = 53,990.6 -> 53,991 taxable, 3,509 tax: 1.75 % = 61.4 -> 61.
    entry("D9", "57500");
    EXPECT_EQ(value("H27"), 3509);
    EXPECT_EQ(value("H28"), 61);
}

TEST_F(Computation, LateReturnHasNoDiscounts) {
    location("", "XRDR.X");
    entry("D9", "10650");
    entry("I59", "1");
    entry("Q15", "0");
    entry("N21", "10000");
    entry("I55", "1");
    entry("N32", "1000");
    entry("I64", "1");
    entry("B153", "100");
    entry("R73", "1");
    EXPECT_EQ(value("H28"), 0);
    EXPECT_EQ(value("D43"), 0);
    EXPECT_EQ(value("R40"), 0);
    EXPECT_EQ(value("F165"), 0);
    entry("R73", "0");
    EXPECT_GT(value("H28"), 0);
    EXPECT_GT(value("D43"), 0);
    EXPECT_GT(value("R40"), 0);
    EXPECT_GT(value("F165"), 0);
}

TEST_F(Computation, TCodeBalancesThroughResale) {
    // "T": tax collected 650 as entered at 6.5 %: 10,650 - 650 - 650 / 0.065 = 0 resale; the return's tax 650.
    location("", "XRTR.X");
    entry("D9", "10650");
    entry("H9", "650");
    EXPECT_EQ(value("D10"), 0);
    EXPECT_EQ(value("H18"), 650);
    // Receipts of 12,650 with the same tax: 2,000 resale.
    entry("D9", "12650");
    EXPECT_EQ(value("O69"), 2000);
    EXPECT_EQ(value("D10"), 2000);
    EXPECT_EQ(value("F18"), 10000);
    EXPECT_EQ(value("H18"), 650);
}

TEST_F(Computation, TCodeWithoutRateShowsZerosNotErrors) {
    location("", "XRTX.X");
    entry("D9", "10650");
    entry("H9", "650");
    wb.recalc();
    EXPECT_EQ(value("N180"), 0);
    for (const char* cell : {"O69", "D10", "F18", "H18", "H27", "H47"}) {
        EXPECT_TRUE(wb.value(QString::fromLatin1(cell)).isNumber()) << cell;
    }
    EXPECT_EQ(value("H18"), 0);
    EXPECT_EQ(shown("BI224"), "0000000000000");
}

TEST_F(Computation, FoodAndDrugs) {
    // 1 % food: 1,000 without tax -> 1,010 with tax -> base 1,000, tax 10, all on line 5.
    location("", "XRDO.X");
    entry("D9", "1010");
    entry("N280", "1000");
    EXPECT_EQ(value("N287"), 1010);
    EXPECT_EQ(value("N288"), 1000);
    EXPECT_EQ(value("N289"), 10);
    EXPECT_EQ(value("H11"), 10);
    EXPECT_EQ(value("F20"), 1000);
    EXPECT_EQ(value("H20"), 10);
    EXPECT_EQ(value("H9"), 0);
    EXPECT_EQ(value("F18"), 0);
    EXPECT_EQ(value("H27"), 10);
    // Tax only, 20: grossed up to 20 / 0.01 + 20 = 2,020 with tax -> base 2,000.
    entry("N280", "0");
    entry("P280", "20");
    EXPECT_EQ(value("N288"), 2000);
}

TEST_F(Computation, Servicepersons) {
    location("", "XRDO.X");
    entry("I13", "10000");
    // Cost 4,000 lies between 35 and 50 % of the receipts: the base is one half, 5,000; tax 312.5 -> 313.
    entry("J14", "4000");
    EXPECT_EQ(value("I12"), 5000);
    EXPECT_EQ(value("H10"), 313);
    EXPECT_EQ(value("I15"), 4687);
    EXPECT_EQ(value("D23"), 0);
    entry("R381", "1");
    EXPECT_EQ(value("D23"), 4687);
    // Cost 60 % in percent: p = 0.6, base 10,000 x 0.6 / 1.0375 = 5,783.13, tax 361.4 -> 361.
    entry("J14", "0");
    entry("L14", "60");
    EXPECT_NEAR(value("I12"), 5783.1325, 1e-3);
    EXPECT_EQ(value("H10"), 361);
}

TEST_F(Computation, Prescriptions) {
    location("", "XRDO.X");
    entry("I18", "10000");
    // Cost 80 %: the taxable base is the cost, 8,000; tax 1 % = 80; deduction 10,000 - 8,080 = 1,920.
    entry("J19", "8000");
    EXPECT_EQ(value("I19"), 8000);
    EXPECT_EQ(value("I17"), 8000);
    EXPECT_EQ(value("H12"), 80);
    EXPECT_EQ(value("I20"), 1920);
    entry("P395", "1");
    EXPECT_EQ(value("D23"), 1920);
    EXPECT_EQ(value("F20"), 8000);
    // The 1991-92 rule: a cost under 75 % in a period of 1991 leaves no taxable base and goes to line 13a.
    text("E4", "0391");
    entry("J19", "5000");
    EXPECT_EQ(value("I23"), 91);
    EXPECT_EQ(value("I17"), 0);
    EXPECT_EQ(value("F33"), 5000);
    EXPECT_EQ(value("H33"), 50);
}

TEST_F(Computation, MotorFuel) {
    // Cook county (C code): 6 cents local per gallon, gasohol divisor 1.056.
    location("", "XRDC.X");
    text("C3", "MAR 1 - MAR 31, 2016");
    entry("N313", "1000");  // gasoline: local 60, state 0.387 x 1,000 = 387
    entry("O313", "500");   // diesel: local 30, state 0.462 x 500 = 231
    entry("L313", "100");   // gasohol: local 6, state 38.7 -> 39
    entry("L314", "500");
    EXPECT_EQ(value("N316"), 60);
    EXPECT_EQ(value("O316"), 30);
    EXPECT_EQ(value("P316"), 6);
    EXPECT_EQ(value("D26"), 387);
    EXPECT_EQ(value("B26"), 1000);
    EXPECT_EQ(value("D27"), 39);
    EXPECT_EQ(value("D28"), 231);
    // Gasohol deduction: (500 - 45) / 1.056 x 0.2 = 86.17 -> 86.
    EXPECT_EQ(value("P315"), 45);
    EXPECT_EQ(value("P317"), 86);
    EXPECT_EQ(value("D31"), 86);
    // Line a16's per-gallon term: 60 + 30 + 0 + 0.06 x 100 = 96.
    EXPECT_EQ(value("D24"), 96);
    EXPECT_EQ(value("D32"), 387 + 39 + 231 + 86);
    // From August 2017 no gasohol counts; receipts below the per-gallon taxes make the deduction an error
    // and line a23 0.
    text("C3", "AUG 1 - AUG 31, 2017");
    EXPECT_EQ(value("P313"), 0);
    text("C3", "MAR 1 - MAR 31, 2016");
    entry("L314", "10");
    EXPECT_TRUE(wb.value(QStringLiteral("P317")).isError());
    EXPECT_EQ(value("D31"), 0);
    EXPECT_EQ(shown("BL301"), "0000000000000");
}

TEST_F(Computation, Mpea) {
    location("", "XRDR.X");
    entry("I59", "1");
    // The window's entered base without tax 10,000: with MPEA tax 10,100 (Q15 0 lets it count unchanged).
    text("N21", "10000");
    entry("Q15", "0");
    EXPECT_EQ(value("N15"), 1);
    EXPECT_EQ(value("N28"), 10100);
    EXPECT_EQ(value("D40"), 100);
    EXPECT_EQ(value("D41"), 10000);
    EXPECT_EQ(value("D42"), 100);
    EXPECT_EQ(value("D43"), 2);  // 1.75
    EXPECT_EQ(value("D44"), 98);
    EXPECT_EQ(value("D53"), 98);
    EXPECT_EQ(value("D24"), 100);  // the MPEA tax is an ST-1 deduction
    EXPECT_EQ(shown("C93"), "$");
    EXPECT_EQ(shown("D93"), "98.00");
    // The template's starter adds 1,000.
    entry("Q15", "1000");
    EXPECT_EQ(value("N28"), 11100);
}

TEST_F(Computation, MpeaOnTheStateBaseConvergesWithIteration) {
    // The ST-4 window's "same base as the state": no base, Q15 0, iteration on (14, 0.001).
    location("", "XRDR.X");
    entry("D9", "10650");
    entry("I59", "1");
    entry("Q15", "0");
    wb.setIteration({true, 14, 0.001});
    wb.recalc();
    // F18 = 10,650 - tax - MPEA deduction; N28 = F18 x 1.01, its 1 % tax on N28 / 1.01.
    const double f18 = value("F18");
    EXPECT_EQ(value("N28"), std::round(f18 * 1.01));
    EXPECT_EQ(value("D24"), value("D42"));
    EXPECT_NEAR(f18, 9900, 15);
}

TEST_F(Computation, SoftDrinkTax) {
    location("", "XRDCH.X");
    entry("I55", "1");
    entry("N32", "1000");
    // 1,000 without tax -> 1,030; tax included 30; net 1,000; tax 30; discount 0.525 -> 1; due 29.
    EXPECT_EQ(value("N40"), 1030);
    EXPECT_EQ(value("O40"), 30);
    EXPECT_EQ(value("P40"), 1000);
    EXPECT_EQ(value("Q40"), 30);
    EXPECT_EQ(value("R40"), 1);
    EXPECT_EQ(value("S40"), 29);
    EXPECT_EQ(value("D24"), 30);
    EXPECT_EQ(shown("D94"), "29.00");
    EXPECT_EQ(value("D125"), 29);
}

TEST_F(Computation, SoftDrinkTaxEFileCarriesThePrintedDiscount) {
    // The e-file's lines 5 and 6 (BM161, BM163) against the printed lines (R40, S40) on time and late.
    struct Case {
        const char* receipts;  // N32, without the tax
        int late;              // R73
        double tax, discount, due;
        const char* eFileDiscount;
        const char* eFileDue;
    };
    const Case cases[] = {
        // 1,000 -> 1,030 with tax; tax 30; 1.75 % = 0.525 -> 1; due 29.
        {"1000", 0, 30, 1, 29, "0000000000100", "0000000002900"},
        // Late: no discount on the form, none in the e-file; due 30.
        {"1000", 1, 30, 0, 30, "0000000000000", "0000000003000"},
        // 52,000 -> 53,560; tax 1,560; 1.75 % = 27.3 -> 27; due 1,533.
        {"52000", 0, 1560, 27, 1533, "0000000002700", "0000000153300"},
        {"52000", 1, 1560, 0, 1560, "0000000000000", "0000000156000"},
    };
    location("016-0001-1", "XRDCH.X");
    entry("I55", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.receipts << (c.late ? " late" : " on time"));
        entry("N32", c.receipts);
        entry("R73", QString::number(c.late));
        EXPECT_EQ(value("Q40"), c.tax);
        EXPECT_EQ(value("R40"), c.discount);
        EXPECT_EQ(value("S40"), c.due);
        EXPECT_EQ(shown("BM161"), c.eFileDiscount);
        EXPECT_EQ(shown("BM163"), c.eFileDue);
    }
}

TEST_F(Computation, ANegativeTaxTakesNoDiscount) {
    // Receipts of -5,000 at 6.5 %: -5,000 / 1.065 = -4,694.8 -> -4,695 taxable, tax -305.175 -> -305; the
    // 1.75 % of it (-5.34) is no discount.
    struct Case {
        const char* label;  // C3
        double discount;
    };
    const Case cases[] = {{"MAR 1 - MAR 31, 2021", 0}, {"JAN 1 - DEC 31, 2020", 0}};
    location("", "XRDR.X");
    entry("D9", "-5000");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        text("C3", c.label);
        EXPECT_EQ(value("H27"), -305);
        EXPECT_EQ(value("H28"), c.discount);
        EXPECT_EQ(value("H29"), -305);
    }
    // The MPEA return on that base: a negative MPEA tax, no discount.
    entry("I59", "1");
    entry("Q15", "0");
    wb.setIteration({true, 14, 0.001});
    wb.recalc();
    EXPECT_LT(value("D42"), 0);
    EXPECT_EQ(value("D43"), 0);
    // Tires: 10 deductible and none sold give -10 tires; nothing is kept of a negative fee.
    entry("I64", "1");
    entry("C153", "10");
    EXPECT_EQ(value("E165"), -25);
    EXPECT_EQ(value("F165"), 0);
}

TEST_F(Computation, HomeRuleNotCollectedByTheState) {
    // 1 % on the general merchandise base, with iteration on as the home-rule window sets it: at 6.25 %,
    // 10,650 gives base 9,930, home-rule tax 99.30 -> 99 on line a16, tax collected 621.
    location("", "XRDO.X");
    entry("D9", "10650");
    entry("N243", "1");
    entry("N253", "1");
    wb.setIteration({true, 10, 0.001});
    wb.recalc();
    EXPECT_EQ(value("F18"), 9930);
    EXPECT_EQ(value("D24"), 99);
    EXPECT_EQ(value("H9"), 621);
    EXPECT_EQ(value("H18"), 621);
    // A second rate on its own base, and tax paid, add on.
    entry("N261", "0.5");
    entry("O261", "1000");
    entry("O271", "7");
    wb.recalc();
    EXPECT_EQ(value("N264"), 5);
    EXPECT_EQ(value("D24"), 99 + 5 + 7);
}

TEST_F(Computation, TireFee) {
    location("", "XRDO.X");
    entry("I64", "1");
    entry("B153", "100");
    entry("C153", "10");
    // 90 tires at 2.50 = 225; 0.10 kept per tire = 9; due 216; the ST-1 deduction for the quarter 225.
    EXPECT_EQ(value("B152"), 1);
    EXPECT_EQ(value("D165"), 90);
    EXPECT_EQ(value("E165"), 225);
    EXPECT_EQ(value("F165"), 9);
    EXPECT_EQ(value("E166"), 216);
    EXPECT_EQ(value("D149"), 225);
    EXPECT_EQ(value("D24"), 225);
    EXPECT_EQ(shown("C151"), "JAN - MAR 2021");
    EXPECT_EQ(shown("F151"), "APR 20, 2021");
    EXPECT_EQ(shown("D95"), "216.00");
    // A middle month: no tire fee.
    text("E4", "0221");
    EXPECT_EQ(value("B152"), 0);
    EXPECT_EQ(value("B165"), 0);
    text("E4", "1221");
    EXPECT_EQ(shown("C151"), "OCT - DEC 2021");
    EXPECT_EQ(shown("F151"), "JAN 20, 2022");
    // The user's own ST-1 deduction takes precedence.
    entry("D148", "50");
    EXPECT_EQ(value("D24"), 50);
}

TEST_F(Computation, PrepaidMotorFuelTax) {
    location("", "XRDO.X");
    // The PST-2 window puts texts: 0.18 and 0.21 per gallon; 1,000 and 2,000 gallons -> 180 + 420.
    text("BA347", "0.18");
    text("BA348", "0.21");
    text("BA350", "RESELLER ONE");
    text("BB350", "1234-5678");
    text("BC350", "1000");
    text("BD350", "2000");
    EXPECT_EQ(value("BI350"), 180);
    EXPECT_EQ(value("BK350"), 420);
    EXPECT_EQ(value("BF354"), 600);
    EXPECT_EQ(value("H39"), 600);
    EXPECT_EQ(shown("BB356"), "12345678");
    EXPECT_EQ(shown("BC356"), "000001000");
    EXPECT_EQ(shown("BF360"), "0000000060000");
}

TEST_F(Computation, E911Surcharge) {
    location("016-0001-1", "XRDCH.X");
    text("C3", "MAR 1 - MAR 31, 2016");
    EXPECT_EQ(shown("BQ114"), "3/1/2016");
    EXPECT_NEAR(value("BP114"), 0.09, 1e-12);
    EXPECT_NEAR(value("BP115"), 0.03, 1e-12);
    // Chicago, 1,000 receipts put as text: 90; discount 3 % = 2.7 -> 3; net 87.
    text("BR118", "1000");
    EXPECT_EQ(value("BP120"), 1000);
    EXPECT_EQ(value("BR120"), 90);
    EXPECT_EQ(value("BR128"), 90);
    EXPECT_EQ(value("BR129"), 3);
    EXPECT_EQ(value("H13"), 90);
    EXPECT_EQ(value("H43"), 87);
    entry("BP116", "1");
    EXPECT_EQ(value("BR124"), 30);
    EXPECT_EQ(value("BR120"), 0);
    text("C3", "FEB 1 - FEB 28, 2021");
    EXPECT_NEAR(value("BP114"), 0.0707, 1e-12);
    EXPECT_NEAR(value("BP115"), 0.0307, 1e-12);
    text("C3", "AUG 1 - AUG 31, 2017");
    EXPECT_NEAR(value("BP114"), 0.0915, 1e-12);
    text("C3", "SEP 1 - SEP 30, 2014");
    EXPECT_NEAR(value("BP114"), 0.07, 1e-12);
    EXPECT_NEAR(value("BP115"), 0.015, 1e-12);
}

TEST_F(Computation, WindowPutsReplaceTemplateFormulas) {
    location("", "XRDR.X");
    entry("D9", "10650");
    entry("H39", "25");
    entry("N15", "1");
    entry("B152", "1");
    wb.recalc();
    EXPECT_EQ(value("H39"), 25);
    EXPECT_EQ(value("N15"), 1);
    EXPECT_EQ(value("B152"), 1);
    EXPECT_FALSE(wb.hasFormula(39, 8));
}

TEST_F(Computation, YearToDateRow) {
    location("", "XRDR.X");
    entry("D9", "10650");
    entry("F31", "1000");
    EXPECT_EQ(shown("A125"), "MAR 1 - MAR 31, 2021");
    EXPECT_EQ(value("B125"), 10650);
    EXPECT_EQ(value("C125"), 63);  // 6.25 % of 1,000 = 62.5 -> 63
    EXPECT_EQ(value("E125"), 639 + 63);
}

}  // namespace

}  // namespace vesk::test
