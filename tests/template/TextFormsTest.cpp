// Print images and e-file staging texts: the worked text forms, and the width of every image and staging text
// for a zero, a typical, a negative and a large return.
#include "support/TemplateSheet.h"

#include "clients/RateCode.h"

#include <QDate>
#include <QStringList>

namespace vesk::test {

namespace {

// Checks the texts that the template's formulas build from a return, both the print images and the
// fixed-width texts staged for the e-file. The fixture fills in one Chicago return for March 2021;
// a test then changes a few cells and compares the resulting texts character by character. In many
// cases the e-file text stands 200 rows below its print image, as BF212 does below BF12. Widths
// builds on the same return, loads it with four sets of amounts and checks only the lengths.
// Expected texts depend on the values set here, such as the account number and the period code in
// the scan lines.
class TextForms : public TemplateSheet {
protected:
    // GoogleTest calls only this override, so the base set-up has to be called by hand, and before
    // the helpers below write to the workbook.
    void SetUp() override {
        TemplateSheet::SetUp();
        period("MAR 1 - MAR 31, 2021", "0321", "20210301", "20210331");
        location("016-0001-1", "XRDCH.X");
        text("C2", "1234-5678");
        text("C4", "APR 20, 2021");
        text("B5", "ACME SUPPLY CO");
        text("B6", "100 MAIN ST");
        text("B7", "CHICAGO IL 60601");
    }
};

// Both forms round to whole dollars. The print image is 13 characters, right-aligned with commas;
// the e-file text is 13 digits counting cents, so 12345.6 becomes 12,346.00 and 0000001234600.
TEST_F(TextForms, AmountTexts) {
    entry("D8", "1234567.40");
    EXPECT_EQ(shown("BF12"), " 1,234,567.00");
    EXPECT_EQ(shown("BF212"), "0000123456700");
    entry("D8", "12345.6");
    EXPECT_EQ(shown("BF12"), "    12,346.00");
    EXPECT_EQ(shown("BF212"), "0000001234600");
    // An amount that rounds to zero prints as 13 blanks, not as 0.00, while the e-file field still
    // needs its 13 zeros.
    entry("D8", "0.004");
    EXPECT_EQ(shown("BF12"), QString(13, ' '));
    EXPECT_EQ(shown("BF212"), QString(13, '0'));
}

TEST_F(TextForms, SignedAndNonNegativeEFileAmounts) {
    // A manufacturer's purchase credit of 150 and nothing due: line 20 is -150.
    entry("H38", "150");
    EXPECT_EQ(value("H42"), -150);
    // BM228 keeps a 14th place for the sign, behind the 13 digits: 150.00 is 15000 cents followed
    // by a minus. BM236 and BM240 have no such place and show zeros when the amount is negative.
    EXPECT_EQ(shown("BM228"), "0000000015000-");
    EXPECT_EQ(shown("BM236"), "0000000000000");
    EXPECT_EQ(shown("BM240"), "0000000000000");
    EXPECT_EQ(shown("BM28"), "      -150.00");
    entry("H38", "0");
    entry("F31", "1000");
    // A positive amount puts a blank in the sign place, so the text stays 14 characters long.
    EXPECT_EQ(shown("BM228"), "0000000006300 ");
}

// With nothing entered these lines print a zero mark, each with its own padding, while BI215 in
// the e-file keeps plain zeros. CC26 is a line without a mark and prints blanks.
TEST_F(TextForms, ZeroMarks) {
    EXPECT_EQ(shown("BI15"), "   -0-");
    EXPECT_EQ(shown("BI215"), "0000000000000");
    EXPECT_EQ(shown("BM40"), "   -0-");
    EXPECT_EQ(shown("BS25"), "         0.00");
    EXPECT_EQ(shown("BW37"), "      -0-");
    EXPECT_EQ(shown("CC25"), "          -0-");
    EXPECT_EQ(shown("BM183"), "        -0-");
    EXPECT_EQ(shown("BM189"), "        -0-");
    EXPECT_EQ(shown("CF54"), "        -0.00-");
    EXPECT_EQ(shown("CC26"), QString(13, ' '));
    // R550 at 1 suppresses the marks altogether and leaves an empty text, not a padded one. It
    // affects zeros only: the receipts entered further down still print in full.
    entry("R550", "1");
    for (const char* c : {"BI15", "BM40", "BS25", "BW37", "CC25", "BM183", "BM189", "CF54"}) {
        EXPECT_EQ(shown(c), "") << c;
    }
    entry("D9", "10650");
    EXPECT_EQ(shown("BI15"), "    10,650.00");
}

TEST_F(TextForms, RatesAndMultiSiteHomeSheet) {
    wb.recalc();
    EXPECT_EQ(shown("BH24"), "1025");
    EXPECT_EQ(shown("BH224"), "010250");
    EXPECT_EQ(shown("BH26"), "0225");
    EXPECT_EQ(shown("BH226"), "002250");
    EXPECT_EQ(shown("BL7"), "SL            HR");
    EXPECT_EQ(shown("BC3"), "HR");
    // With the multi-site flag set, the home sheet refers to the ST-2 instead of naming a rate,
    // and the e-file rates become zeros. The flag goes back to 0 before the next location, or its
    // rates would stay hidden behind ST-2.
    entry("BC4", "1");
    EXPECT_EQ(shown("BH24"), "ST-2");
    EXPECT_EQ(shown("BH26"), "ST-2");
    EXPECT_EQ(shown("BH224"), "000000");
    EXPECT_EQ(shown("BH226"), "000000");
    EXPECT_EQ(shown("BL7"), "ST-2");
    // A location without any local tax (Tamms, Alexander county: 6.25 %).
    entry("BC4", "0");
    location("002-0008-5", "XRDO.X");
    EXPECT_EQ(shown("BL7"), "SL");
    EXPECT_EQ(shown("BC3"), "  ");
    EXPECT_EQ(shown("BH24"), "0625");
    EXPECT_EQ(shown("BH226"), "001000");
}

// Every rate text takes the digits of the rate rounded to five decimals, also when the rate is computed and its
// binary value lies just below (1.0175-1 is 0.017499999999999849).
TEST_F(TextForms, RateTextsOfComputedRates) {
    struct Case {
        const char* rate;   // a formula giving the rate
        const char* print;  // four decimals
        const char* efile;  // "0" and five decimals
    };
    // The rate is rounded to five decimals first, and the print text then cuts the fifth. So
    // 0.08125 prints 0812, not 0813, while 0.0174999 first becomes 0.01750 and prints 0175.
    const Case cases[] = {
        {"=1.0175-1", "0175", "001750"},  {"=1.025-1", "0250", "002500"},   {"=1.0225-1", "0225", "002250"},
        {"=0.07+0.02+0.0007+0.0008-0.0008-0.02", "0707", "007070"},          {"=0.065", "0650", "006500"},
        {"=0.1025", "1025", "010250"},    {"=0.08125", "0812", "008125"},  {"=0.0174999", "0175", "001750"},
        {"=0.01749", "0174", "001749"},
    };
    // Typing 0.0175 would not bring out the problem. The computed value lies just below it, and
    // cutting digits without rounding first would give 0174. Both E911 rates get the same formula,
    // so one expected text serves both lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        for (const char* cell : {"BP114", "BP115"}) {
            const auto at = book::CellRef::parse(QString::fromLatin1(cell));
            wb.setEntry(at->row, at->col, QString::fromLatin1(c.rate));  // a formula, as the E911 window may put
        }
        EXPECT_EQ(shown("BJ121"), c.print);
        EXPECT_EQ(shown("BJ125"), c.print);
        EXPECT_EQ(shown("BJ315"), c.efile);
        EXPECT_EQ(shown("BJ319"), c.efile);
    }
    // The food rate of the return is 1 + the food rate less 1 (Wheaton, 1.75 %).
    location("022-0001-5", clients::rateCodeForLocation("022-0001-5", 'D'));
    EXPECT_EQ(shown("BH26"), "0175");
    EXPECT_EQ(shown("BH226"), "001750");
}

TEST_F(TextForms, Telephone) {
    // The placeholder underscores of a fresh return count as no number: ten zeros for the e-file,
    // a single blank in print.
    EXPECT_EQ(shown("BL246"), "0000000000");
    EXPECT_EQ(shown("BL46"), " ");
    text("G57", "(312)555-1234");
    EXPECT_EQ(shown("BL246"), "3125551234");
    EXPECT_EQ(shown("BL46"), "(312)555-1234");
    text("G57", "312-555-1234");
    EXPECT_EQ(shown("BL246"), "3125551234");
    // The area code in parentheses and a blank before the number, as the old program's files and many
    // letterheads write it.
    text("G57", "(312) 555-1234");
    EXPECT_EQ(shown("BL246"), "3125551234");
    EXPECT_EQ(shown("BL46"), "(312) 555-1234");
    text("G57", "(312) 555-12");
    // Missing digits are filled with blanks on the right, so an incomplete number still takes ten
    // places.
    EXPECT_EQ(shown("BL246"), "31255512  ");
}

// The first 14 characters are five fixed digits, the four-digit period code, 1001 and the check
// digit; a blank and the account number without its hyphen follow, 23 characters in all. The fixed
// digits of the ST-1 add 2x12 + 1x10 + 1x5 + 1x2 = 41 to the weighted sum.
TEST_F(TextForms, ScanLinesAndCheckDigits) {
    // 0 0 2 0 1 0 3 2 1 1 0 0 1 weighted 14..2 = 85; 85 mod 11 = 8; check digit 11 - 8 = 3.
    EXPECT_EQ(shown("BJ66"), "00201032110013 12345678");
    // 1 0 6 9 3 0 3 2 1 1 0 0 1 weighted 14..2 = 266; 266 mod 11 = 2; check digit 9.
    EXPECT_EQ(shown("BI197"), "10693032110019 12345678");
    // The ST-1 sum is 41 + 9a + 8b + 7c + 6d for the period code abcd.
    text("E4", "0126");  // 41 + 8 + 14 + 36 = 99, r 0 -> 0
    EXPECT_EQ(shown("BJ66"), "00201012610010 12345678");
    // Remainders 0 and 1 are used as they are, because 11 minus them would give 11 or 10, which do
    // not fit one digit. Remainders from 2 to 10 give 9 down to 1.
    text("E4", "0128");  // 41 + 8 + 14 + 48 = 111, r 1 -> 1
    EXPECT_EQ(shown("BJ66"), "00201012810011 12345678");
    text("E4", "0919");  // 41 + 72 + 7 + 54 = 174, r 9 -> 2
    EXPECT_EQ(shown("BJ66"), "00201091910012 12345678");
}

TEST_F(TextForms, HeaderAndAddressTexts) {
    wb.recalc();
    EXPECT_EQ(shown("BF206"), "12345678");
    EXPECT_EQ(shown("BT206"), "12345678");
    EXPECT_EQ(shown("BW205"), "20210331");
    EXPECT_EQ(shown("BF54"), "            MAR 1 - MAR 31, 2021");
    EXPECT_EQ(shown("BF56"), "        1234-5678");
    EXPECT_EQ(shown("BF259"), QStringLiteral("ACME SUPPLY CO").leftJustified(30));
    EXPECT_EQ(shown("BF261"), QStringLiteral("CHICAGO IL 60601").leftJustified(35));
    // The name field is both padded and cut to 30 characters, unlike the city line checked after
    // it.
    text("B5", QString(40, 'X'));
    EXPECT_EQ(shown("BF259"), QString(30, 'X'));
    text("B7", QString(40, 'Y'));
    EXPECT_EQ(shown("BF261"), QString(40, 'Y'));  // only padded, never cut
    const QDate today = QDate::currentDate();
    // The date is the year followed by the day of the year in three digits: January 5, 2021 would
    // be 2021005. Without the zero padding the text would lose its fixed width of seven.
    EXPECT_EQ(shown("BN206"), QString::number(today.year()) + QString::number(today.dayOfYear()).rightJustified(3, '0'));
    EXPECT_EQ(shown("BK7"), "016-0001-1");
}

TEST_F(TextForms, PreparerLines) {
    text("D58", "JOHN PREPARER");
    text("D59", "PREPARER & CO");
    // R337 is still at the template's 1 here, which adds the text of H63 behind the name padded to
    // 28 places. The expected text reads H63 from the sheet, so its wording is not pinned here.
    EXPECT_EQ(shown("BJ48"), QStringLiteral("JOHN PREPARER").leftJustified(28) + shown("H63"));
    EXPECT_EQ(shown("BJ50"), "PREPARER & CO");
    EXPECT_EQ(shown("BL193"), "JOHN PREPARER");
    // Mark 2 prints the name alone and without padding; mark 0 leaves both preparer lines empty
    // although the names are still entered.
    entry("R337", "2");
    EXPECT_EQ(shown("BJ48"), "JOHN PREPARER");
    entry("R337", "0");
    EXPECT_EQ(shown("BJ48"), "");
    EXPECT_EQ(shown("BJ50"), "");
}

// Each amount is entered as text in whole dollars, and the cell directly above it shows ten digits
// of cents: 639 in BM242 gives 0000063900 in BM241. An empty input has to give ten zeros, not a
// conversion error.
TEST_F(TextForms, DebitAmounts) {
    text("BM242", "639");
    text("BX224", "98");
    text("CG220", "216");
    text("BM167", "29");
    EXPECT_EQ(shown("BM241"), "0000063900");
    EXPECT_EQ(shown("BX223"), "0000009800");
    EXPECT_EQ(shown("CG219"), "0000021600");
    EXPECT_EQ(shown("BM166"), "0000002900");
    text("BM242", "");
    EXPECT_EQ(shown("BM241"), "0000000000");
}

TEST_F(TextForms, AcknowledgementStatus) {
    text("F174", "20210415103055");
    text("F175", "ACME SUPPLY CO 12345678 20210331 ST-1.efr");
    // The client name and the period end are taken out of this file name. The name itself contains
    // blanks, so it cannot simply end at the first one.
    text("F176", "A");
    text("F177", "0000063900");
    text("F178", "20210420");
    EXPECT_EQ(shown("F182"), "ACME SUPPLY CO");
    EXPECT_EQ(shown("F184"), "04/15/2021");
    EXPECT_EQ(shown("F185"), "10:30:55");
    EXPECT_EQ(shown("F188"), "1234-5678");
    EXPECT_EQ(shown("F190"), "03/31/2021");
    EXPECT_EQ(shown("F192"), "Accepted");
    // This reverses the debit text: ten digits of cents go back to whole dollars without leading
    // zeros.
    EXPECT_EQ(shown("F197"), "639");
    EXPECT_EQ(shown("F198"), "04/20/2021");
    EXPECT_EQ(shown("E200"), "");
    // The longer form name ST-14 shifts the fields when counted from the end, and the shorter
    // client name shifts them from the start, so fixed positions on either side would fail one of
    // the two cases.
    text("F175", "ACME 12345678 20210331 ST-14.efr");
    text("F176", "R");
    text("F179", "X0001 E1234");
    EXPECT_EQ(shown("F182"), "ACME");
    EXPECT_EQ(shown("F190"), "03/31/2021");
    EXPECT_EQ(shown("F192"), "*** Rejected ***");
    EXPECT_EQ(shown("E200"), "Error Codes:");
    EXPECT_EQ(shown("F200"), "X0001 E1234");
    text("F176", "E");
    EXPECT_EQ(shown("F192"), "Accepted with Errors");
    // Without a debit the page shows nothing, not a 0.
    text("F177", "");
    EXPECT_EQ(shown("F197"), "");
}

// One site is filled in and the next one left empty. The text in AK12 is split into the location
// code without hyphens and the three-digit site number. The rate 1025 gains a digit at both ends
// to become 010250.
TEST_F(TextForms, MultiSiteEFileBlock) {
    text("AK12", "016-0001-1 001 CHICAGO");
    text("AK13", "ACME SITE ONE");
    text("AP13", "1025");
    number("AE13", 10000);
    number("AI13", 1025);
    text("AP73", "3");
    EXPECT_EQ(shown("AK75"), "01600011");
    EXPECT_EQ(shown("AL75"), "001");
    EXPECT_EQ(shown("AN13"), "    10,000.00");
    EXPECT_EQ(shown("AN75"), "0000001000000");
    EXPECT_EQ(shown("AR75"), "0000000102500");
    EXPECT_EQ(shown("AP75"), "010250");
    // The empty second site still fills its rate and amount fields with zeros, so the record keeps
    // its length.
    EXPECT_EQ(shown("AP77"), "000000");
    EXPECT_EQ(shown("AN77"), QString(13, '0'));
    EXPECT_EQ(shown("AR73"), "00000003");
    EXPECT_EQ(value("AE49"), 10000);
    EXPECT_EQ(shown("AN81"), "12345678");
}

TEST_F(TextForms, NumericTextInputsAreConvertedExplicitly) {
    // Every cell a window fills with a numeric text reaches the figures as its number.
    entry("I59", "1");
    entry("Q15", "0");
    // The thousands comma has to survive the conversion: 1,000 is read as 1000, and 1000 x 1.01 =
    // 1010.
    text("N21", "1,000");
    EXPECT_EQ(value("N22"), 1010);
    text("N21", "0");
    // N21 is cleared first, so only this amount counts. Here the tax is included and is divided
    // out: 1075 / 1.1125 = 966.29, and times 1.01 that rounds to 976.
    text("O21", "1075");
    EXPECT_EQ(value("O22"), std::round((1075.0) / (1 + 0.1025 + 0.01) * 1.01));
    text("BR118", "100");
    EXPECT_EQ(value("BR120"), 7);  // Chicago 2021: 100 x 0.0707 = 7.07 -> 7
    // An entered rate replaces the one the template would use: 100 x 0.5 = 50, where 0.0707 gave 7
    // before.
    text("BP114", "0.5");
    EXPECT_EQ(value("BR120"), 50);
    EXPECT_EQ(shown("BJ121"), "5000");
    text("BP115", "0.25");
    text("BP116", "1");
    EXPECT_EQ(value("BR124"), 25);
}

// ---- Widths of every image and staging text.

struct WidthGroup {
    int width;
    // Cell names are separated by blanks. C++ joins neighbouring literals without adding anything,
    // so each piece but the last must end in a blank, or two names such as BL81 and BL82 would
    // fuse into one.
    const char* cells;
};

// Cells whose text always has the width given (zero-marked amounts are checked where not zero).
const WidthGroup kWidths[] = {
    {13, "BF12 BI17 BI19 BF24 BC24 BI24 BF26 BC26 BI26 BF30 BI30 BF32 BI32 BF36 BI36 BI38 BI42 BI44 BK10 BM10 "
         "BK12 BM12 BK14 BM14 BM16 BM20 BM21 BM22 BM24 BM26 BM28 BM32 BM34 BM36 BM38 BL77 BL78 BL79 BL80 BL81 "
         "BL82 BL83 BL84 BL85 BL87 BL88 BL90 BL91 BL92 BL93 BL94 BL95 BL97 BL98 BL101 BL102 BL103 BL104 BL108 "
         "BL109 BL110 BL111 BL112 BL113 BL115 BL119 BI121 BL121 BL123 BI125 BL125 BL127 BL129 BL130 BL131 BS26 "
         "BS28 BS32 BS36 BS38 BS41 BS43 BW26 BW27 BW29 BW32 BW34 BW35 CC26 CC28 CC30 CC32 CC34 CC36 CC38 CG28 "
         "CG30 CG32 BM184 BM185 BM186 BM187 AN13 AR13 AN15 AR15 AN17 AR17 AN49 AR49 AN51 AR51 AN53 AR53"},
    {12, "BI101 BI102 BI103 BI104 BI108 BI109 BI110 BI111"},
    {4, "BH24 BH26 BH30 BH32 BJ101 BJ102 BJ103 BJ104 BJ105 BJ106 BJ121 BJ125"},
    {42, "BE1 BE68 BP1 BZ1 BE134 AJ1"},
    {33, "BE65"},
    {1, "BE67 BD127 BP57 BZ64 AJ58"},
    {14, "BM4 BM228"},
    {10, "BJ7 BK7 BM241 BX223 CG219 BM166 BL246"},
    {23, "BJ66 BI197"},
    {13, "BI200 BW200 BF212 BI215 BI217 BI219 BF224 BI224 BF226 BI226 BF230 BI230 BF232 BI232 BF236 BI236 BI238 "
         "BI242 BI244 BK210 BM210 BK212 BM212 BK214 BM214 BM216 BM220 BM221 BM222 BM224 BM226 BM232 BM234 BM236 "
         "BM238 BM240 BL272 BL273 BL274 BL275 BL276 BL277 BL278 BL279 BL280 BL282 BL283 BL285 BL286 BL287 BL288 "
         "BL289 BL291 BL292 BL295 BL296 BL297 BL298 BL299 BL301 BL302 BL303 BL304 BL305 BL306 BL307 BI301 BI302 "
         "BI303 BI304 BI305 BL309 BL313 BI315 BL315 BI316 BL316 BL317 BI319 BL319 BI320 BL320 BL321 BL323 BL324 "
         "BL325 BL327 BT210 BT211 BT213 BT217 BT221 BT223 BX217 BX219 BX220 BX222 CC210 CC211 CC213 CC215 CC217 "
         "CC223 CG211 CG213 CG215 CG217 BM157 BM158 BM159 BM160 BM161 BM163 BF356 BI356 BK356 BF357 BI357 BK357 "
         "BF358 BI358 BK358 BF359 BI359 BK359 BF360 AN75 AR75 AN77 AR77 AN79 AR79"},
    {6, "BH224 BH226 BH230 BH232 BF242 BJ295 BJ296 BJ297 BJ298 BJ299 BJ301 BJ302 BJ303 BJ304 BJ305 BJ315 BJ316 "
        "BJ319 BJ320 BO324 BR217 BR221 BI160 BI161 AP75 AP77 AP79"},
    {9, "BI295 BI296 BI297 BI298 BI299 BC356 BD356 BC357 BD357 BC358 BD358 BC359 BD359"},
    {8, "BF206 BT206 BI202 BI203 BW202 BW203 BB356 BB357 BB358 BB359 AR73 AN81 BN205 BW205"},
    {7, "BN206"},
    {5, "BI204 BW204 BI207 BW207"},
    {3, "BI201 BW201"},
    {30, "BF259 BF260 BF263 BG289 BF291 BH306 BG95 BF97 AK76"},
    {35, "BF261 BF262 AK77 AK78"},
    {20, "AK79"},
    {60, "BA356 BA357 BA358 BA359"},
};

// These cells are not in the table above because their zero mark is shorter or longer than an
// amount in some of them, and empty when R550 is 1.
const char* const kZeroMarked[] = {"BI15", "BM40", "BS25", "BW37", "CC25", "BM183", "BM189", "CF54"};

class Widths : public TextForms, public ::testing::WithParamInterface<int> {
protected:
    // 0 zero, 1 typical, 2 negative, 3 large.
    void fill(int scenario) {
        // The flags for the ST-4, ST-14 and ST-8 are set in each scenario, the zero one included,
        // so that the lines of those forms are exercised as well.
        entry("I59", "1");
        entry("I55", "1");
        entry("I64", "1");
        text("G57", "(312)555-1234");
        text("D58", "JOHN PREPARER");
        text("AK12", "016-0001-1 001 CHICAGO");
        if (scenario == 0) return;
        const double k = scenario == 3 ? 1e9 : 1;
        // Eleven nines are the largest whole-dollar amount whose cents still fit 13 digits. The
        // inputs scaled by k go beyond that, so the large scenario also covers overflowing fields.
        const QString big = scenario == 3 ? QStringLiteral("99999999999") : QStringLiteral("10650");
        entry("D9", big);
        // The fixed format matters for the large scenario: by default QString::number would switch
        // to exponent notation for such values.
        entry("D8", QString::number(1234.56 * k, 'f', 2));
        entry("F31", QString::number(1000 * k, 'f', 0));
        entry("N280", QString::number(1000 * k, 'f', 0));
        entry("I13", QString::number(5000 * k, 'f', 0));
        entry("R381", "1");
        text("N21", QString::number(20000 * k, 'f', 0));
        entry("N32", QString::number(1000 * k, 'f', 0));
        entry("B153", QString::number(100 * k, 'f', 0));
        entry("C153", "10");
        text("BR118", QString::number(2000 * k, 'f', 0));
        entry("N313", QString::number(1000 * k, 'f', 0));
        entry("L313", "100");
        entry("L314", "500");
        entry("T314", QString::number(300 * k, 'f', 0));
        text("BA347", "0.18");
        text("BC350", QString::number(1000 * k, 'f', 0));
        text("BA350", "RESELLER ONE");
        text("BB350", "1234-5678");
        text("BM242", QString::number(639 * k, 'f', 0));
        number("AE13", 10000 * k);
        number("AI13", 1025 * k);
        text("AP13", "1025");
        // The negative scenario has already received the typical amounts, since k is 1, and only
        // overrides or adds to them here.
        if (scenario == 2) {
            // Deductions beyond the receipts, credits beyond the tax: negative lines everywhere.
            entry("D11", "50000");
            entry("H38", "5000");
            entry("D45", "1000");
            entry("D153", "1000");
            entry("C153", "500");
            entry("H46", "900");
            number("AE13", -10000);
        }
    }
};

TEST_P(Widths, EveryTextKeepsItsWidth) {
    fill(GetParam());
    wb.recalc();
    for (const WidthGroup& g : kWidths) {
        for (const QString& cell : QString::fromLatin1(g.cells).split(' ', Qt::SkipEmptyParts)) {
            const QString t = wb.text(cell);
            EXPECT_EQ(t.size(), g.width) << cell.toStdString() << " \"" << t.toStdString() << '"';
            // An error text could match a width by chance: #VALUE! has seven characters, just as
            // BN206 should.
            EXPECT_FALSE(wb.value(cell).isError()) << cell.toStdString();
        }
    }
    for (const char* cell : kZeroMarked) {
        const QString t = shown(cell);
        // A text whose first visible character is a minus is skipped. That covers the zero marks
        // with their own widths, and negative amounts too; the rest must fill the 13 places.
        if (!t.trimmed().startsWith('-')) {
            EXPECT_EQ(t.size(), 13) << cell << " \"" << t.toStdString() << '"';
        }
    }
}

std::string scenarioName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"Zero", "Typical", "Negative", "Large"};
    // The names are indexed by the scenario number, so their order has to follow fill, and a
    // further value in the instantiation needs a name here. GoogleTest accepts only letters,
    // digits and underscores in them.
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Widths, ::testing::Values(0, 1, 2, 3), scenarioName);

TEST_F(TextForms, LargeAmountsStayInTheirFields) {
    entry("D8", "100000000000");  // 100 billion: past the print field, past 11 e-file digits
    EXPECT_EQ(shown("BF12"), QString(13, '*'));
    // An amount too large for the e-file field becomes all zeros instead of losing its leading
    // digits, while the print image shows asterisks.
    EXPECT_EQ(shown("BF212"), QString(13, '0'));
    entry("D8", "99999999999");
    EXPECT_EQ(shown("BF212"), "9999999999900");
}

}  // namespace

}  // namespace vesk::test
