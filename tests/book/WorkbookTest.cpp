// The workbook's operations: puts and gets, names, selection and protection, copies, text files, and the
// workbook file (exact round trip, damaged files refused with the line).
#include "book/Workbook.h"
#include "platform/Clock.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

using namespace vesk::book;
using vesk::Status;
using vesk::test::TestFolder;

namespace {

// A workbook that uses every feature of the file.
void fill(Workbook& wb) {
    wb.setSheetName("prog");
    wb.defineName("TotReceipts", "$D$9");
    wb.defineName("TransBody", "A101:A112");
    wb.setText(1, 2, " ILLINOIS SALES TAX ST-1");
    wb.setText(2, 3, "00012345");
    wb.setText(3, 1, "He said \"no\" | {x} \\ # =");
    wb.setText(4, 1, "tab\there\nline\x01");
    wb.setNumber(9, 4, 1234.5);
    wb.setNumber(10, 4, 0.1 + 0.2);
    wb.setNumber(11, 4, -1.5e-07);
    wb.setValue(12, 4, Value::fromBoolean(true));
    wb.setValue(13, 4, Value::fromError(ErrorCode::NA));
    wb.setFormula(25, 4, "=SUM(D9:D11)+TotReceipts");
    wb.setFormula(26, 4, "=IF(D9>0,\"a|b\",\"\")");
    wb.setFormula(27, 4, "=SUM(1,");  // cannot be parsed: kept as written
    wb.setEntry(28, 4, "=D9*2");
    wb.setEntry(28, 4, "7");  // an entry over a formula
    CellFormat money;
    money.numberFormat = "#,##0.00;(#,##0.00);\"-0-\"";
    money.align = Align::Right;
    money.fontName = "Courier New";
    money.fontSize = 9;
    money.bold = true;
    money.locked = false;
    money.hidden = true;
    wb.setFormat(9, 4, money);
    CellFormat onlyFormat;
    onlyFormat.numberFormat = "m/d/yy";
    wb.setFormat(30, 5, onlyFormat);
    wb.setColumnWidth(2, 30.5);
    wb.setRowHeight(3, 20);
    wb.setIteration({true, 50, 0.0005});
    wb.setSheetProtected(true);
    wb.setPrintArea("$A$71:$G$112");
    wb.setPrintFit(true);
    wb.setSelection(*RangeRef::parse("D9:D12"));
    wb.addSelection(*RangeRef::parse("F1"));
}

TEST(WorkbookFile, RoundTripIsExact) {
    TestFolder folder;
    Workbook wb;
    fill(wb);
    const QString path = folder.file("ret.CU");
    ASSERT_TRUE(wb.write(path));
    EXPECT_FALSE(wb.modified());

    Workbook back;
    Status s = back.read(path);
    ASSERT_TRUE(s) << s.message().toStdString();
    EXPECT_EQ(back.toBytes(), wb.toBytes());
    EXPECT_EQ(back.text(3, 1), wb.text(3, 1));
    EXPECT_EQ(back.text(4, 1), QString("tab\there\nline\x01"));
    EXPECT_EQ(back.value(11, 4).number(), -1.5e-07);
    EXPECT_EQ(back.value(10, 4).number(), 0.1 + 0.2);
    EXPECT_EQ(back.entry(28, 4), "7");
    EXPECT_EQ(back.entry(27, 4), "=SUM(1,");
    EXPECT_EQ(back.text(27, 4), "#VALUE!");
    EXPECT_EQ(back.text(26, 4), "a|b");
    EXPECT_EQ(back.text(9, 4), "1,234.50");
    EXPECT_EQ(back.format(9, 4), wb.format(9, 4));
    EXPECT_EQ(back.format(30, 5).numberFormat, "m/d/yy");
    EXPECT_EQ(back.number(25, 4), 1234.5 + 0.1 + 0.2 - 1.5e-07 + 1234.5);
    EXPECT_EQ(back.iteration(), (IterationSettings{true, 50, 0.0005}));
    EXPECT_TRUE(back.sheetProtected());
    EXPECT_EQ(back.printArea(), RangeRef::parse("A71:G112"));
    EXPECT_TRUE(back.printFit());
    EXPECT_EQ(back.selection().size(), 2);
    EXPECT_EQ(back.activeCell(), (CellRef{9, 4}));
    EXPECT_EQ(back.names(), (QStringList{"TotReceipts", "TransBody"}));
    EXPECT_EQ(back.columnWidth(2), 30.5);
    EXPECT_EQ(back.rowHeight(3), 20);
    EXPECT_EQ(back.sheetName(), "prog");
    EXPECT_FALSE(back.modified());
}

TEST(WorkbookFile, ReadsAHandWrittenFile) {
    Workbook wb;
    const QByteArray file =
        "\xEF\xBB\xBFVESKBOOK 1\r\n"
        "# the return template\n"
        "\n"
        "sheet \"prog\"\n"
        "B1 = \" ILLINOIS SALES TAX ST-1\" | bold\n"
        "D25 = =SUM(D10:D24)*HR   | fmt \"#,##0.00\"\n"
        "D10 = 100\n"
        "D11 = \"50\"\n"
        "D12 = 0.5\n"
        "name HR = $Y$925\n"
        "Y925 = 2\n"
        "E1 |   unlocked\n"
        "end 7\n";
    Status s = wb.fromBytes(file, "Prog.vts");
    ASSERT_TRUE(s) << s.message().toStdString();
    EXPECT_EQ(wb.text(25, 4), "201.00");  // the text "50" is not summed
    EXPECT_FALSE(wb.format(1, 5).locked);
    EXPECT_EQ(wb.nameRange("hr"), RangeRef::parse("Y925"));
}

TEST(WorkbookFile, RefusesDamagedFilesAndKeepsTheWorkbook) {
    struct Case {
        const char* bytes;
        const char* message;
    };
    const Case cases[] = {
        {"", "empty file"},
        {"hello\n", "Prog.vts, line 1: not a workbook file"},
        {"VESKBOOK 2\nend\n", "Prog.vts, line 1: written by a newer version"},
        {"VESKBOOK 1\nA1 = 1\nA2 = 2\n", "Prog.vts, line 3: the file ends before its end line (truncated)"},
        {"VESKBOOK 1\nA1 = 1\nA2 = \"open\nend\n", "Prog.vts, line 3: a quoted text is not closed"},
        {"VESKBOOK 1\nA1 = 1\nA1 = 2\nend\n", "Prog.vts, line 3: cell A1 is given twice"},
        {"VESKBOOK 1\nA1 = 1\nend 2\n", "Prog.vts, line 3: the end line counts 2 cells but 1 were read"},
        {"VESKBOOK 1\nA1 = 1x\nend\n", "line 2: cell A1: \"1x\" is not a number"},
        {"VESKBOOK 1\nA1 = 1 | shiny\nend\n", "line 2: unknown cell attribute \"shiny\""},
        {"VESKBOOK 1\nfrobnicate\nend\n", "line 2: \"frobnicate\" is neither a keyword nor a cell"},
        {"VESKBOOK 1\nname A1 = $B$2\nend\n", "line 2: \"A1\" is not a valid name"},
        {"VESKBOOK 1\nend\nA1 = 1\n", "line 3: text after the end line"},
        {"VESKBOOK 1\niteration on 0 0.1\nend\n", "line 2: bad iteration limits"},
        {"VESKBOOK 1\nA1 = e\"\\q\"\nend\n", "line 2: unknown escape \\q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Workbook wb;
        wb.setText(1, 1, "kept");
        wb.setModified(false);
        Status s = wb.fromBytes(c.bytes, "Prog.vts");
        ASSERT_FALSE(s);
        EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.message))) << s.message().toStdString();
        EXPECT_EQ(wb.text(1, 1), "kept");
        EXPECT_FALSE(wb.modified());
    }
}

TEST(WorkbookFile, CalculationBeyondWhatTheFileCanNeedIsRefused) {
    // Each file is a few lines; calculated, it would run on far beyond its size: endless iterations over a
    // cycle that never settles, or such a cycle over whole-sheet ranges.
    const char* cases[] = {
        "VESKBOOK 1\niteration on 32767 0\nA1 = =A1+1\nend\n",
        "VESKBOOK 1\niteration on 32767 0\nA1 = =A1+SUM(B1:IV65536)+MAX(B1:IV65536)\nB2 = 1\nIV65536 = 1\nend\n",
    };
    for (const char* bytes : cases) {
        SCOPED_TRACE(bytes);
        Workbook wb;
        wb.setText(1, 1, "kept");
        Status s = wb.fromBytes(bytes, "hostile.CU");
        ASSERT_FALSE(s);
        EXPECT_EQ(s.message(), "hostile.CU: its formulas ask for more calculation than a workbook of its size can need");
        EXPECT_EQ(wb.text(1, 1), "kept");
    }
    // Whole-sheet ranges over a few cells, as the program's own files never hold them, read and add up.
    QByteArray ranges = "B1:IV65536";
    for (int i = 1; i < 255; ++i) ranges += ",B1:IV65536";
    Workbook wb;
    Status s = wb.fromBytes("VESKBOOK 1\niteration on 100 0.001\nA1 = =SUM(" + ranges + ")\nB2 = 2\nIV65536 = 1\n"
                            "A2 = =A2/2+1\nend\n", "wide.CU");
    ASSERT_TRUE(s) << s.message().toStdString();
    EXPECT_EQ(wb.text(1, 1), "765");
    EXPECT_EQ(wb.text(2, 1), "1.9990234375");
}

// A file whose formulas read themselves round a circle of thousands of cells is refused before any of it
// is calculated; the few formulas of the return template that read each other behind conditions, and
// an iterated cycle of a few cells, read as before.
TEST(WorkbookFile, LongCyclesAreRefusedBeforeTheyAreCalculated) {
    QByteArray cycle = "VESKBOOK 1\n";
    for (int i = 1; i <= 2000; ++i) cycle += "A" + QByteArray::number(i) + " = =A" + QByteArray::number(i % 2000 + 1) + "+1\n";
    Workbook wb;
    wb.setText(1, 1, "kept");
    Status s = wb.fromBytes(cycle + "end\n", "hostile.CU");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.message(), "hostile.CU: its formulas refer to themselves in a circle through 2000 cells (cell A1)");
    EXPECT_EQ(wb.text(1, 1), "kept");

    s = wb.fromBytes("VESKBOOK 1\nA1 = =IF(C1=1,B1,5)\nB1 = =IF(C1=1,A1,A1*2)\nC1 = 0\nend\n", "guarded.CU");
    ASSERT_TRUE(s) << s.message().toStdString();
    EXPECT_EQ(wb.text(1, 2), "10");
    EXPECT_FALSE(wb.circular());
}

// The text the formulas of a file build is bounded by the file's size: two hundred cells of the longest
// text are a few kilobytes of file and would be thirteen million characters. The same formulas put by
// the program build their texts.
TEST(WorkbookFile, TextBuiltByAFilesFormulasIsBoundedByItsSize) {
    QByteArray texts = "VESKBOOK 1\n";
    for (int i = 1; i <= 200; ++i) texts += "A" + QByteArray::number(i) + " = =REPT(\"x\",32767)\n";
    Workbook wb;
    Status s = wb.fromBytes(texts + "end\n", "hostile.CU");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.message(), "hostile.CU: its formulas ask for more calculation than a workbook of its size can need");

    Workbook built;
    for (int i = 1; i <= 200; ++i) built.setFormula(i, 1, "REPT(\"x\",32767)");
    EXPECT_EQ(built.text(200, 1).size(), 32767);
    // A file with a few texts is well within its budget.
    s = wb.fromBytes("VESKBOOK 1\nA1 = =REPT(\"x\",1000)\nA2 = =UPPER(A1)\nend\n", "few.CU");
    ASSERT_TRUE(s) << s.message().toStdString();
    EXPECT_EQ(wb.text(2, 1), QString(1000, 'X'));
}

// Small files whose formulas would build huge texts or match wildcards without end: each reads with
// the results a spreadsheet gives (a text beyond a cell's 32,767 characters is #VALUE!) or is refused
// with the message, the workbook in use left as it was.
TEST(WorkbookFile, HostileTextsAndWildcardsGiveTheirResultOrAreRefused) {
    const QString refused = QStringLiteral("hostile.CU: its formulas ask for more calculation than a workbook of its size can need");
    QByteArray doubling = "VESKBOOK 1\nA1 = \"aaaaaaaaaaaaaaaa\"\n";
    for (int row = 2; row <= 16; ++row) doubling += QStringLiteral("A%1 = =A%2&A%2\n").arg(row).arg(row - 1).toLatin1();
    doubling += "B1 = =LEN(A11)\nB2 = =LEN(A12)\nend\n";
    const struct {
        QByteArray bytes;
        QString message;  // empty: read
        std::vector<std::pair<const char*, const char*>> cells;
    } cases[] = {
        {"VESKBOOK 1\nA1 = =SEARCH(\"*a*a*a*a*b\",REPT(\"a\",100))\nA2 = =SEARCH(\"*a*a*a*a*a*b\",REPT(\"a\",100)&\"b\")\nend\n",
         {}, {{"A1", "#VALUE!"}, {"A2", "1"}}},
        {doubling, {}, {{"B1", "16384"}, {"B2", "#VALUE!"}, {"A16", "#VALUE!"}}},
        {"VESKBOOK 1\nA1 = =REPT(\"a\",1000)\nA2 = =SUBSTITUTE(A1,\"a\",A1)\nA3 = =CONCATENATE(A1,A1,A1)&A2\nend\n", {},
         {{"A2", "#VALUE!"}, {"A3", "#VALUE!"}}},
        // A match of a long pattern over a long text asks for more than the file's size allows.
        {"VESKBOOK 1\nA1 = =REPT(\"*a\",2000)\nA2 = =REPT(\"a\",4000)\nA3 = =SEARCH(A1&\"b\",A2)\nend\n", refused, {}},
        {"VESKBOOK 1\nA1 = =REPT(\"a\",4000)\nB1 = =MATCH(REPT(\"*a\",2000)&\"b\",A1:A2,0)\nend\n", refused, {}},
        // Texts a few lines build over and over, each within a cell's length.
        {"VESKBOOK 1\nA1 = =REPT(\"a\",32767)\nA2 = =SUBSTITUTE(A1,\"a\",\"b\")\nA3 = =A1&\"\"\nA4 = =A2&\"\"\nend\n", refused, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.left(120).toStdString());
        Workbook wb;
        wb.setText(1, 1, "kept");
        Status s = wb.fromBytes(c.bytes, "hostile.CU");
        if (!c.message.isEmpty()) {
            ASSERT_FALSE(s);
            EXPECT_EQ(s.message(), c.message);
            EXPECT_EQ(wb.text(1, 1), "kept");
            continue;
        }
        ASSERT_TRUE(s) << s.message().toStdString();
        for (const auto& [cell, text] : c.cells) {
            const auto ref = RangeRef::parse(QString::fromLatin1(cell));
            ASSERT_TRUE(ref);
            EXPECT_EQ(wb.text(ref->top, ref->left), text) << cell;
        }
    }
}

// Tens of thousands of defined names, defined in reverse order, each found by the formula that uses it.
TEST(WorkbookFile, ManyDefinedNamesAreEachFound) {
    constexpr int kNames = 20000;
    QByteArray bytes = "VESKBOOK 1\n";
    for (int i = kNames; i >= 1; --i) bytes += QStringLiteral("name Rate%1 = $B$%2\n").arg(i).arg(i % 7 + 1).toLatin1();
    bytes += "B1 = 10\nB2 = 20\nB7 = 70\nA1 = =RATE1+Rate7+rate20000\nA2 = =Rate13999\nend\n";
    Workbook wb;
    Status s = wb.fromBytes(bytes, "names.CU");
    ASSERT_TRUE(s) << s.message().toStdString();
    // Rate1 is B2, Rate7 B1, Rate20000 B2 (20000 = 7 x 2857 + 1); Rate13999 is B7 (13999 = 7 x 1999 + 6).
    EXPECT_EQ(wb.text(1, 1), "50");
    EXPECT_EQ(wb.text(2, 1), "70");
    EXPECT_EQ(wb.names().size(), kNames);
    EXPECT_EQ(wb.names().front(), "Rate1");
    EXPECT_EQ(wb.nameRange("RATE13999"), RangeRef::parse("$B$7"));
}

TEST(WorkbookFile, ControlCharactersInSettingsKeepTheFileReadable) {
    Workbook wb;
    wb.setSheetName("pr\nog");
    CellFormat f;
    f.numberFormat = "0.00\t";
    wb.setFormat(1, 1, f);
    wb.setFormula(1, 2, "=1+\n2");
    Workbook back;
    vesk::Status s = back.fromBytes(wb.toBytes());
    ASSERT_TRUE(s) << s.message().toStdString();
    EXPECT_EQ(back.sheetName(), "pr og");
    EXPECT_EQ(back.format(1, 1).numberFormat, "0.00 ");
    EXPECT_EQ(back.text(1, 2), "3");
}

TEST(WorkbookFile, AFormulaReadsBackAsItWasStored) {
    // The text after the file's '=' is the stored formula, a further '=' included; control characters in it are
    // blanks. Each workbook is written, read, and written again: the same formula, the same bytes.
    QByteArray controls = "VESKBOOK 1\nP22 = =\x13";
    controls.append(QByteArray(7, '\0')).append("= =MAX(1,2) | bold\nend\n");
    struct Case {
        QByteArray file;       // the file read first, or empty for the formula put below
        const char* formula;   // put with setFormula when there is no file
        const char* entry;     // the cell's entry, first and after the round trip
        const char* shown;     // its result
    };
    const Case cases[] = {
        {controls, "", "== =MAX(1,2)", "#VALUE!"},
        {"VESKBOOK 1\nP22 = == =MAX(1,2)\nend\n", "", "== =MAX(1,2)", "#VALUE!"},
        {{}, "==1", "==1", "#VALUE!"},
        {{}, "\t=\x01=1", "==1", "#VALUE!"},
        {{}, "=SUM(1,2)", "=SUM(1,2)", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.isEmpty() ? c.formula : c.file.constData());
        Workbook first;
        if (c.file.isEmpty()) first.setFormula(22, 16, c.formula);
        else ASSERT_TRUE(first.fromBytes(c.file));
        EXPECT_EQ(first.entry(22, 16), QString::fromUtf8(c.entry));
        const QByteArray written = first.toBytes();
        Workbook back;
        const Status s = back.fromBytes(written);
        ASSERT_TRUE(s) << s.message().toStdString();
        EXPECT_EQ(back.entry(22, 16), QString::fromUtf8(c.entry));
        EXPECT_EQ(back.text(22, 16), QString::fromUtf8(c.shown));
        EXPECT_EQ(back.toBytes(), written);
    }
}

TEST(WorkbookFile, AFormulaOfNothingIsNeitherReadNorKept) {
    // A formula line with nothing but control characters after its '=' is refused like an empty one.
    Workbook wb;
    const Status s = wb.fromBytes("VESKBOOK 1\nA1 = =\x01\x02\nend\n", "Prog.vts");
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.message().contains("line 2: cell A1 has an empty formula")) << s.message().toStdString();
    // An entry of '=' and blanks leaves the cell without content (its format kept), so the workbook still writes a
    // file that reads.
    for (const char* entry : {"= ", "=\t", "=\x01"}) {
        SCOPED_TRACE(entry);
        Workbook put;
        put.setNumber(1, 1, 5);
        CellFormat bold;
        bold.bold = true;
        put.setFormat(1, 1, bold);
        put.setEntry(1, 1, entry);
        EXPECT_EQ(put.entry(1, 1), QString());
        EXPECT_TRUE(put.format(1, 1).bold);
        Workbook back;
        const Status read = back.fromBytes(put.toBytes());
        ASSERT_TRUE(read) << read.message().toStdString();
        EXPECT_EQ(back.toBytes(), put.toBytes());
    }
}

TEST(WorkbookFile, EveryTruncationIsRefusedAndDamageNeverCrashes) {
    Workbook wb;
    fill(wb);
    const QByteArray bytes = wb.toBytes();
    for (qsizetype cut = 0; cut < bytes.size() - 5; cut += 7) {
        Workbook back;
        vesk::Status s = back.fromBytes(bytes.left(cut), "ret.CU");
        ASSERT_FALSE(s) << "cut at " << cut;
        EXPECT_TRUE(s.message().startsWith("ret.CU")) << s.message().toStdString();
        EXPECT_EQ(back.lastRow(), 0);  // nothing half-loaded
    }
    // Flipped bytes: either refused or read; never a crash.
    quint32 seed = 12345;
    for (int i = 0; i < 300; ++i) {
        QByteArray damaged = bytes;
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1103515245u + 12345u;
            damaged[qsizetype(seed % quint32(damaged.size()))] = char(seed >> 24);
        }
        Workbook back;
        (void)back.fromBytes(damaged);  // the outcome may be either; only its safety is tested
    }
}

TEST(WorkbookFile, ReadFailsForAMissingFile) {
    TestFolder folder;
    Workbook wb;
    Status s = wb.read(folder.file("nope.vts"));
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.message().contains("nope.vts"));
}

TEST(Workbook, EntriesNumbersAndTexts) {
    Workbook wb;
    wb.setEntry(1, 1, "1");
    EXPECT_TRUE(wb.value(1, 1).isNumber());
    wb.setEntry(1, 2, "=A1+1", /*allowFormulas=*/false);
    EXPECT_TRUE(wb.value(1, 2).isText());
    EXPECT_EQ(wb.entry(1, 2), "'=A1+1");
    wb.setText(1, 3, "1,234.50");
    EXPECT_EQ(wb.number(1, 3), 1234.5);
    EXPECT_EQ(wb.entry(1, 3), "'1,234.50");
    wb.setText(1, 4, "abc");
    EXPECT_EQ(wb.number(1, 4), 0);
    wb.setEntry(1, 5, "=A1*3");
    EXPECT_EQ(wb.entry(1, 5), "=A1*3");
    EXPECT_EQ(wb.number("E1"), 3);
    EXPECT_EQ(wb.text(1, 1, 5), "3");
    EXPECT_EQ(wb.text(2, 1, 5), "");
    wb.setEntry(1, 5, "");
    EXPECT_TRUE(wb.value(1, 5).isEmpty());
    EXPECT_FALSE(wb.hasFormula(1, 5));
    wb.setNumber(0, 1, 5);  // outside the sheet: ignored
    wb.setNumber(1, kMaxCols + 1, 5);
    EXPECT_EQ(wb.lastCol(), 4);
    EXPECT_EQ(wb.lastRow(), 1);
}

TEST(Workbook, SelectionNamesAndProtection) {
    Workbook wb;
    int selectionSignals = 0;
    QObject::connect(&wb, &Workbook::selectionChanged, [&] { ++selectionSignals; });
    ASSERT_TRUE(wb.defineName("TotReceipts", "$D$9"));
    EXPECT_FALSE(wb.defineName("D9", "$D$9"));
    EXPECT_FALSE(wb.defineName("Bad", "nowhere"));
    EXPECT_TRUE(wb.selectRange("totreceipts"));
    EXPECT_EQ(wb.activeCell(), (CellRef{9, 4}));
    EXPECT_FALSE(wb.selectRange("Missing"));
    EXPECT_TRUE(wb.selectRange("$A$71:$G$112"));
    EXPECT_EQ(wb.activeCell(), (CellRef{71, 1}));
    wb.addSelection(*RangeRef::parse("B180:H200"));
    EXPECT_EQ(wb.selection().size(), 2);
    EXPECT_EQ(wb.activeCell(), (CellRef{71, 1}));
    EXPECT_GE(selectionSignals, 3);

    wb.setActiveCell(10, 4);
    EXPECT_TRUE(wb.cellEditable(10, 4));
    wb.setSheetProtected(true);
    EXPECT_FALSE(wb.cellEditable(10, 4));  // cells are locked unless unlocked
    wb.setSelectionProtection(false, false);
    EXPECT_TRUE(wb.cellEditable(10, 4));
    wb.setSelectionProtection(true, true);
    EXPECT_FALSE(wb.cellEditable(10, 4));
    EXPECT_TRUE(wb.format(10, 4).hidden);

    wb.selectRange("A1:B1");
    wb.setSelectionFont("Courier New", 9);
    EXPECT_EQ(wb.format(1, 2).fontName, "Courier New");
    EXPECT_EQ(wb.format(1, 2).fontSize, 9);
}

TEST(Workbook, ModifiedFlagAndChangeSignal) {
    TestFolder folder;
    Workbook wb;
    int changes = 0;
    QObject::connect(&wb, &Workbook::changed, [&] { ++changes; });
    EXPECT_FALSE(wb.modified());
    wb.setNumber(1, 1, 2);
    EXPECT_TRUE(wb.modified());
    EXPECT_EQ(changes, 1);
    wb.setModified(false);
    wb.recalc();
    EXPECT_FALSE(wb.modified());
    wb.setText(1, 2, "x");
    ASSERT_TRUE(wb.write(folder.file("a.CU")));
    EXPECT_FALSE(wb.modified());
}

TEST(Workbook, ClearRangeRecalculatesDependents) {
    Workbook wb;
    wb.setNumber(1, 1, 1);
    wb.setNumber(2, 1, 2);
    wb.setFormula(3, 1, "=SUM(A1:A2)");
    CellFormat f;
    f.numberFormat = "0.00";
    wb.setFormat(1, 1, f);
    wb.clearRange(*RangeRef::parse("A1:A2"));
    EXPECT_EQ(wb.text(3, 1), "0");
    EXPECT_EQ(wb.format(1, 1).numberFormat, "0.00");
    wb.clearRange(*RangeRef::parse("A1:A3"), Clear::All);
    EXPECT_EQ(wb.lastRow(), 0);
}

// The formulas of the time and what depends on them follow the clock; no other formula is calculated
// (with manual calculation a put leaves its dependents as they were, which shows it).
TEST(Workbook, RecalcTimeFormulasCalculatesTheTimeAndWhatDependsOnIt) {
    vesk::FixedClock clock(QDateTime(QDate(2021, 7, 20), QTime(14, 5, 9)));
    struct Installed {
        explicit Installed(vesk::Clock* c) { vesk::setClock(c); }
        ~Installed() { vesk::setClock(nullptr); }
    } installed(&clock);
    Workbook wb;
    wb.setFormula(1, 1, "=NOW()");
    wb.setFormula(1, 2, "=TEXT(TODAY(),\"mm/dd/yyyy\")");
    wb.setFormula(1, 3, "=A1+1");        // on the time
    wb.setFormula(2, 3, "=SUM(A1:A2)");  // on the time, through a range
    wb.setFormula(3, 3, "=C1*2");        // on the time, two steps away
    wb.setNumber(3, 1, 5);
    wb.setFormula(3, 2, "=A3*2");        // not on the time
    wb.setAutoRecalc(false);
    wb.setNumber(3, 1, 6);
    clock.set(QDateTime(QDate(2021, 7, 21), QTime(8, 0)));
    wb.recalcTimeFormulas();
    // 21 July 2021 is day 44398 of the spreadsheet calendar; 8 o'clock a third of the day.
    EXPECT_DOUBLE_EQ(wb.number(1, 1), 44398 + 1.0 / 3);
    EXPECT_EQ(wb.text(1, 2), "07/21/2021");
    EXPECT_DOUBLE_EQ(wb.number(1, 3), 44399 + 1.0 / 3);
    EXPECT_DOUBLE_EQ(wb.number(2, 3), 44398 + 1.0 / 3);
    EXPECT_DOUBLE_EQ(wb.number(3, 3), 88798 + 2.0 / 3);
    EXPECT_EQ(wb.number(3, 2), 10);
    wb.recalc();
    EXPECT_EQ(wb.number(3, 2), 12);
}

// The used range follows every put and clear, in any order, and a read file's cells.
TEST(Workbook, UsedRangeFollowsPutsAndClears) {
    struct Step {
        const char* what;  // "put RANGE" puts 1 in each cell, "clear RANGE" clears everything there
        int lastRow;
        int lastCol;
    };
    const Step steps[] = {
        {"put B3", 3, 2},       {"put E1", 3, 5},      {"put A7", 7, 5},        {"clear E1", 7, 2},
        {"clear A7", 3, 2},     {"put Z2:Z4", 4, 26},  {"clear Z4", 3, 26},     {"clear B3:Z3", 2, 26},
        {"clear A1:Z9", 0, 0},  {"put C900", 900, 3},  {"clear C900", 0, 0},
    };
    Workbook wb;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const QString what = QString::fromLatin1(s.what);
        const RangeRef r = *RangeRef::parse(what.section(u' ', 1));
        if (what.startsWith(u"put")) {
            for (int row = r.top; row <= r.bottom; ++row) {
                for (int col = r.left; col <= r.right; ++col) wb.setNumber(row, col, 1);
            }
        } else {
            wb.clearRange(r, Clear::All);
        }
        EXPECT_EQ(wb.lastRow(), s.lastRow);
        EXPECT_EQ(wb.lastCol(), s.lastCol);
    }
    TestFolder folder;
    wb.setText(12, 4, "x");
    ASSERT_TRUE(wb.write(folder.file("used.vts")));
    Workbook back;
    back.setNumber(40, 40, 1);
    ASSERT_TRUE(back.read(folder.file("used.vts")));
    EXPECT_EQ(back.lastRow(), 12);
    EXPECT_EQ(back.lastCol(), 4);
}

TEST(Workbook, ReadsATextFileIntoColumnA) {
    TestFolder folder;
    folder.write("Trans.prn", "Dear client,\r\n\r\nYour return \x96 filed.\r\n");
    Workbook wb;
    wb.setText(2, 1, "old");
    wb.setFormula(1, 2, "=A3&\"!\"");
    ASSERT_TRUE(wb.readText(folder.file("Trans.prn")));
    EXPECT_EQ(wb.text(1, 1), "Dear client,");
    EXPECT_EQ(wb.text(2, 1), "");
    EXPECT_EQ(wb.text(3, 1), QString::fromUtf8("Your return \u2013 filed."));
    EXPECT_EQ(wb.text(1, 2), QString::fromUtf8("Your return \u2013 filed.!"));
    EXPECT_FALSE(wb.readText(folder.file("missing.prn")));
}

TEST(Workbook, CopiesARangeWithValuesAndFormatsAndAWholeBook) {
    Workbook scratch;
    scratch.setText(71, 1, "Letter");
    scratch.setNumber(72, 1, 2);
    scratch.setFormula(73, 1, "=A72*10");
    CellFormat f;
    f.bold = true;
    scratch.setFormat(71, 1, f);

    Workbook home;
    home.setText(74, 1, "overwritten by an empty cell");
    home.setFormula(1, 1, "=A73+1");
    home.copyRange(scratch, *RangeRef::parse("A71:A74"), 71, 1);
    EXPECT_EQ(home.text(71, 1), "Letter");
    EXPECT_TRUE(home.format(71, 1).bold);
    EXPECT_FALSE(home.hasFormula(73, 1));  // the value, not the formula
    EXPECT_EQ(home.text(73, 1), "20");
    EXPECT_EQ(home.text(74, 1), "");
    EXPECT_EQ(home.text(1, 1), "21");

    Workbook copy;
    copy.copyFrom(scratch);
    EXPECT_EQ(copy.toBytes(), scratch.toBytes());
    scratch.setNumber(72, 1, 3);
    EXPECT_EQ(copy.text(73, 1), "20");  // a copy, not a view
    EXPECT_EQ(scratch.text(73, 1), "30");
}

TEST(Workbook, DeepReferenceChainsCalculateWithoutExhaustingTheStack) {
    Workbook wb;
    wb.setAutoRecalc(false);
    // Each cell reads the one below it, so evaluating A1 first goes 20,000 cells deep.
    for (int r = 1; r < 20000; ++r) wb.setFormula(r, 1, QStringLiteral("=A%1+1").arg(r + 1));
    wb.setNumber(20000, 1, 1);
    wb.setAutoRecalc(true);
    wb.recalc();
    EXPECT_EQ(wb.text(1, 1), "20000");
    wb.setNumber(20000, 1, 2);
    EXPECT_EQ(wb.text(1, 1), "20001");
    EXPECT_FALSE(wb.circular());

    // Nesting and length beyond the spreadsheet programs' limits are error values, not crashes.
    wb.setFormula(1, 2, "=" + QString("(").repeated(50000) + "1" + QString(")").repeated(50000));
    EXPECT_EQ(wb.text(1, 2), "#VALUE!");
    wb.setFormula(1, 3, "=1" + QString("+1").repeated(1500));
    EXPECT_EQ(wb.text(1, 3), "#VALUE!");
    wb.setFormula(1, 4, "=1" + QString("+1").repeated(900));
    EXPECT_EQ(wb.text(1, 4), "901");
}

}  // namespace
