// The rate chooser's rules: the location table, the option buttons, the method, the MED box, a stored
// record shown on the chooser, the total rate from the scratch workbook and the rate database reads.
#include <gtest/gtest.h>

#include <QFile>

#include "book/Workbook.h"
#include "clients/ClientGlobals.h"
#include "clients/RateChooser.h"
#include "clients/ScratchWorkbook.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "support/StagedFiles.h"

namespace vesk::clients {
namespace {

class RateChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // E8 stands in for the template's total rate: 8.5% in the MED district, else by the region letter.
        book.setFormula(8, 5, "IF(I61=1,0.085,IF(MID(I62,4,1)=\"C\",0.1025,0.0625))");
        setScratchWorkbookForTest(&book);
    }
    void TearDown() override { setScratchWorkbookForTest(nullptr); }

    LocationRow row(const QString& loc) { return {loc, "Town", "County", ".01", ".0625", "OK"}; }
    QString I61() const { return book.entry(61, 9); }
    QString I62() const { return book.text(62, 9); }

    book::Workbook book;
    RateChooserModel model;
};

TEST_F(RateChooserTest, PickedLocationsFollowTheLocationRules) {
    struct Case {
        const char* loc;
        Method method;
        bool medBefore;
        Region option;
        const char* code;
        bool medAfter;
        const char* i61;  // "" when the pick leaves I61 alone
    };
    const Case cases[] = {
        {"049-0001-1", Method::D, false, Region::RTA, "XRDR.X", false, ""},
        {"060-0003-2", Method::D, true, Region::RTA, "XRDR.X", true, ""},  // county 060 leaves the MED box
        {"016-0001-1", Method::D, false, Region::Cook, "XRDCH.X", false, ""},
        {"022-0068-6", Method::T, false, Region::RTA, "XRTCH.X", false, ""},
        {"016-0122-9", Method::D, false, Region::CookWater, "XRDCW.X", false, ""},
        {"016-0168-7", Method::T, false, Region::CookWater, "XRTCW.X", false, ""},
        {"016-0050-2", Method::D, false, Region::Cook, "XRDC.X", false, ""},
        {"016-0050-2", Method::D, true, Region::Cook, "XRDC.X", true, "1"},  // after a St. Clair pick
        {"022-0010-1", Method::D, false, Region::WaterDist, "XRDDW.X", false, ""},
        {"001-0004-8", Method::None, false, Region::Other, "XRTO.X", false, ""},  // no method on: T
        {"082-0052-1", Method::D, false, Region::RTA, "XRDR.X", false, "0"},
        {"082-0024-6", Method::T, true, Region::RTA, "XRTR.X", false, "0"},
        {"082-0099-9", Method::D, false, Region::RTA, "XRDR.X", true, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loc);
        RateChooserModel m;
        book.setEntry(61, 9, "");
        if (c.method != Method::None) m.setMethod(c.method);
        if (c.medBefore) m.setMed(true);
        if (!c.medBefore) book.setEntry(61, 9, "");
        m.pickLocation(row(c.loc));
        EXPECT_EQ(m.region(), c.option);
        EXPECT_EQ(gbl().gblGenRateX, c.code);
        EXPECT_EQ(I62(), c.code);
        EXPECT_EQ(m.med(), c.medAfter);
        if (*c.i61) {
            EXPECT_EQ(I61(), c.i61);
        }
        EXPECT_EQ(book.text(1, 7), c.loc);
        EXPECT_EQ(m.ctlLocCode, c.loc);
    }
}

TEST_F(RateChooserTest, OptionsRebuildTheCodeAndTheMethodOnlyTheVariable) {
    model.setMethod(Method::D);
    model.pickLocation(row("016-0050-2"));
    EXPECT_EQ(gbl().gblGenRateX, "XRDC.X");
    EXPECT_DOUBLE_EQ(model.ctlTotalRate, 10.25);
    model.setRegion(Region::Cook, true);  // clicking Cook again makes the code CH
    EXPECT_EQ(gbl().gblGenRateX, "XRDCH.X");
    model.setRegion(Region::Other, true);
    EXPECT_EQ(I62(), "XRDO.X");
    EXPECT_DOUBLE_EQ(model.ctlTotalRate, 6.25);
    EXPECT_EQ(model.focusedRegion(), Region::Other);
    model.setMethod(Method::T);
    EXPECT_EQ(gbl().gblGenRateX, "XRTO.X");
    EXPECT_EQ(I62(), "XRDO.X");

    clientGlobals().gblSuppressRateCode = true;
    model.setRegion(Region::WaterDist, true);
    EXPECT_EQ(gbl().gblGenRateX, "XRTO.X");
    EXPECT_EQ(I62(), "XRDO.X");
}

TEST_F(RateChooserTest, TheChoiceIsWhatTheChooserHolds) {
    EXPECT_EQ(model.choice().totalRate, 0);  // nothing chosen yet
    model.setMethod(Method::D);
    model.pickLocation(row("016-0050-2"));
    model.setMed(true);
    const RateChoice c = model.choice();
    EXPECT_FALSE(c.accepted);  // only the window's OK accepts
    EXPECT_EQ(c.locCode, "016-0050-2");
    EXPECT_EQ(c.townName, "Town");
    EXPECT_TRUE(c.med);
    EXPECT_DOUBLE_EQ(c.totalRate, 8.5);
    // A new record starts from nothing of the one shown before.
    model.startNewRecord(Method::None);
    EXPECT_EQ(model.choice().locCode, "");
    EXPECT_EQ(model.choice().townName, "");
    EXPECT_FALSE(model.choice().med);
    EXPECT_EQ(model.choice().totalRate, 0);
    EXPECT_EQ(model.ctlGenRateIDORFile, "");
    EXPECT_EQ(model.region(), Region::None);
    EXPECT_EQ(model.method(), Method::None);
    EXPECT_EQ(gbl().gblGenRateX, "");
    EXPECT_EQ(I61(), "0");
    model.startNewRecord(Method::D);  // a new site starts on the known-deductions method
    EXPECT_EQ(model.method(), Method::D);
}

// A stored record shown after another: its MED flag reaches I61 even when the box already shows that value,
// for the scratch workbook may have been loaded afresh in between (the site chooser does so).
TEST_F(RateChooserTest, AStoredRecordPutsItsOwnMedFlagIntoTheWorkbook) {
    for (const bool med : {true, false}) {
        SCOPED_TRACE(med);
        model.setMed(med);
        book.setEntry(61, 9, med ? "0" : "1");  // a template read in again
        model.ctlLocCode = "082-0001-7";
        model.showStoredRecord(med ? 1 : 0, "XRDR.X");
        EXPECT_EQ(I61(), med ? "1" : "0");
        EXPECT_DOUBLE_EQ(model.ctlTotalRate, med ? 8.5 : 6.25);
        // A pick of a St. Clair MED place does the same.
        book.setEntry(61, 9, "0");
        if (med) {
            model.pickLocation(row("082-5000-9"));
            EXPECT_EQ(I61(), "1");
        }
    }
}

TEST_F(RateChooserTest, TheMedBoxSetsI61TheOptionAndTheCode) {
    model.setMethod(Method::T);
    model.setMed(true);
    EXPECT_EQ(I61(), "1");
    EXPECT_EQ(model.region(), Region::RTA);
    EXPECT_EQ(gbl().gblGenRateX, "XRTR.X");
    EXPECT_DOUBLE_EQ(model.ctlTotalRate, 8.5);
    gbl().gblGenRateX = "unchanged";
    model.setMed(true);  // the value it has: nothing happens
    EXPECT_EQ(gbl().gblGenRateX, "unchanged");
    model.setMed(false);
    EXPECT_EQ(I61(), "0");
    EXPECT_EQ(model.region(), Region::Other);
    EXPECT_EQ(gbl().gblGenRateX, "XRTO.X");
}

TEST_F(RateChooserTest, StoredRecordsShowTheirOptionAndMethod) {
    struct Case {
        const char* loc;
        QVariant code;
        Region option;
        Method method;
        const char* global;
    };
    const Case cases[] = {
        {"022-0010-1", QString("XRTDW.X"), Region::WaterDist, Method::T, "XRTDW.X"},
        {"049-0001-1", QVariant(), Region::RTA, Method::D, "XRDR.X"},
        {"022-0068-6", QString("XRDCH.X"), Region::RTA, Method::D, "XRDCH.X"},
        {"016-0001-1", QString("XRTCH.X"), Region::Cook, Method::T, "XRTCH.X"},
        {"016-0122-9", QString("XRTCW.X"), Region::CookWater, Method::T, "XRTCW.X"},
        {"001-0004-8", QString("XRDO.X"), Region::Other, Method::D, "XRDO.X"},
        {"001-0004-8", QString("BOGUS"), Region::Other, Method::T, "BOTUS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loc);
        RateChooserModel m;
        m.ctlLocCode = c.loc;
        m.showStoredRecord(QVariant(), c.code);
        EXPECT_EQ(m.region(), c.option);
        EXPECT_EQ(m.method(), c.method);
        EXPECT_EQ(gbl().gblGenRateX, c.global);
        EXPECT_EQ(book.text(1, 7), c.loc);
        EXPECT_FALSE(clientGlobals().gblSuppressRateCode);
    }
    RateChooserModel med;
    med.ctlLocCode = "082-0099-9";
    med.showStoredRecord(1, QString("XRDR.X"));
    EXPECT_TRUE(med.med());
    EXPECT_EQ(I61(), "1");
    EXPECT_DOUBLE_EQ(med.ctlTotalRate, 8.5);
}

TEST_F(RateChooserTest, FixRateQuestionOnlyWhenBothRatesDiffer) {
    EXPECT_FALSE(rateNeedsFixQuestion(8.25, ".0825"));
    EXPECT_TRUE(rateNeedsFixQuestion(8.25, ".0800"));
    EXPECT_FALSE(rateNeedsFixQuestion(0, ""));  // nothing picked yet
    EXPECT_FALSE(rateNeedsFixQuestion(6.25, "abc"));
    EXPECT_FALSE(rateNeedsFixQuestion(10.0, ".1000"));
    EXPECT_EQ(idorRateText(0.0825), ".0825");
    EXPECT_EQ(idorRateText(QVariant()), "");
    EXPECT_EQ(rateText(0.0625), ".0625");
    EXPECT_EQ(regionOfRateCode("XRDCW.X"), "CW");
    EXPECT_EQ(regionOfRateCode("XXX"), "");
    EXPECT_TRUE(locationCodeComplete(""));
    EXPECT_TRUE(locationCodeComplete("016-0001-1"));
    EXPECT_FALSE(locationCodeComplete("016-00"));
    EXPECT_FALSE(locationCodeComplete("016-0001-"));
    EXPECT_FALSE(locationCodeComplete("0160001-1x"));
}

class RateDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::copy(test::stagedFile("st25.mdb"), folder.file("st25.mdb")));
        db = dao::Database::open(folder.file("st25.mdb"), dao::Access::ReadOnly);
    }
    test::TestFolder folder;
    std::unique_ptr<dao::Database> db;
};

TEST_F(RateDatabaseTest, TownListRowsAndLookUps) {
    const RateTables tables = openRateTables(*db);
    const QStringList rows = townListRows(*tables.townList);
    ASSERT_GT(rows.size(), 1500);
    const QStringList first = rows.first().split('\t');
    ASSERT_EQ(first.size(), 6);
    dao::Recordset& rsST25 = *tables.st25;
    const auto found = findLocationById(rsST25, first[0]);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->LocCode, first[3]);
    EXPECT_EQ(found->TownName, first[1]);
    EXPECT_FALSE(findLocationById(rsST25, "999999").has_value());

    const auto chicago = findLocationByCode(*db, "016-0001-1");
    ASSERT_TRUE(chicago.has_value());
    EXPECT_EQ(chicago->TownName, "CHICAGO");
    EXPECT_FALSE(findLocationByCode(*db, "999-9999-9").has_value());
}

// A location of the state's file without a location-wide rate is said to be one, whether it is picked from the list
// or read from a stored record; the template's rate stays in the total.
TEST_F(RateDatabaseTest, LocationsWithoutAStateRateAreSaidToBeChecked) {
    book::Workbook scratch;
    scratch.setFormula(8, 5, "0.0725");
    setScratchWorkbookForTest(&scratch);
    struct Case {
        const char* loc;
        const char* says;  // "" when nothing is said
    };
    const Case cases[] = {
        {"084-0001-6", "(the rate varies by address)"},      // Springfield
        {"001-0001-3", "(the rate varies by address)"},      // Quincy
        {"014-0024-1", "(its rate for the year is not known)"},  // Centralia
        {"016-0001-1", ""},                                  // Chicago
        {"022-0001-5", ""},                                  // Wheaton
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loc);
        const auto row = findLocationByCode(*db, c.loc);
        ASSERT_TRUE(row.has_value());
        RateChooserModel picked;
        picked.pickLocation(*row);
        RateChooserModel stored;
        EXPECT_TRUE(stored.checkStoredLocationCode(*db, c.loc));
        for (const RateChooserModel* m : {&picked, &stored}) {
            if (*c.says) {
                EXPECT_TRUE(m->rateNote.startsWith("The state's rate file has no location-wide rate for this location"))
                    << m->rateNote.toStdString();
                EXPECT_TRUE(m->rateNote.contains(QLatin1String(c.says))) << m->rateNote.toStdString();
                EXPECT_TRUE(m->rateNote.contains("preprinted return")) << m->rateNote.toStdString();
                EXPECT_EQ(m->ctlGenRateIDORFile, "");
            } else {
                EXPECT_EQ(m->rateNote, "");
            }
        }
        EXPECT_DOUBLE_EQ(picked.ctlTotalRate, 7.25);  // the template's figure is kept
        picked.startNewRecord(Method::None);
        EXPECT_EQ(picked.rateNote, "");
    }
    setScratchWorkbookForTest(nullptr);
}

// A stored code the rate database does not know is said to be so, and the chooser shows that record: none of the
// town, county and rates of the record shown before.
TEST_F(RateDatabaseTest, UnknownStoredCodeWarnsAndShowsNothingOfTheRecordBefore) {
    test::ScriptedMessageBoxes boxes;
    boxes.answer(vbOK);
    RateChooserModel model;
    model.ctlTownName = "Earlier";
    model.ctlCounty = "Earlier County";
    model.ctlFoodRate = ".01";
    model.ctlGenRateIDORFile = ".0825";
    EXPECT_FALSE(model.checkStoredLocationCode(*db, "999-9999-9"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Location Code Problem");
    EXPECT_EQ(model.ctlTownName, "");
    EXPECT_EQ(model.ctlCounty, "");
    EXPECT_EQ(model.ctlFoodRate, "");
    EXPECT_EQ(model.ctlGenRateIDORFile, "");
    EXPECT_EQ(model.ctlLocCode, "999-9999-9");
    EXPECT_TRUE(model.checkStoredLocationCode(*db, "016-0001-1"));
    EXPECT_EQ(model.ctlTownName, "CHICAGO");
    EXPECT_EQ(boxes.shown().size(), 1);
}

// A location code typed into a location code box is looked up as a pick is: the rate code, the option and the MED
// flag of its own location, never those of the location chosen before; a code the rate file does not hold is Unknown
// and changes no rate code.
TEST_F(RateDatabaseTest, ATypedLocationCodeIsLookedUpAsAPickIs) {
    book::Workbook scratch;
    scratch.setFormula(8, 5, "IF(I61=1,0.085,IF(MID(I62,4,2)=\"CH\",0.1025,0.0625))");
    setScratchWorkbookForTest(&scratch);
    resetGlobals();
    RateChooserModel model;
    model.setMethod(Method::D);
    model.pickLocation(*findLocationByCode(*db, "082-0007-6"));  // Freeburg, St. Clair MED
    ASSERT_EQ(gbl().gblGenRateX, "XRDR.X");
    ASSERT_TRUE(model.med());
    struct Case {
        const char* typed;
        TypedCode outcome;
        const char* code;  // gblGenRateX afterwards
        bool med;
        const char* town;
    };
    const Case cases[] = {
        {"016-0001-1", TypedCode::Taken, "XRDCH.X", true, "CHICAGO"},  // outside St. Clair: the MED box stays
        {"016-0001-1", TypedCode::Unchanged, "XRDCH.X", true, "CHICAGO"},
        {"", TypedCode::Unchanged, "XRDCH.X", true, "CHICAGO"},
        {"016-00", TypedCode::Unchanged, "XRDCH.X", true, "CHICAGO"},  // not whole: the caller refuses it
        {"999-9999-9", TypedCode::Unknown, "XRDCH.X", true, "CHICAGO"},
        {"082-0052-1", TypedCode::Taken, "XRDR.X", false, "ALORTON"},  // St. Clair, not MED
        {"048-0002-8", TypedCode::Taken, "XRDO.X", false, "ABINGDON"},
        {"082-5000-9", TypedCode::Taken, "XRDR.X", true, "SAINT CLAIR COUNTY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(model.takeTypedLocationCode(db.get(), QString::fromLatin1(c.typed), model.derivedLocCode()), c.outcome);
        EXPECT_EQ(gbl().gblGenRateX, c.code);
        EXPECT_EQ(model.med(), c.med);
        EXPECT_EQ(model.ctlTownName, c.town);
    }
    // Without the rate database nothing can be looked up: the code is not taken.
    EXPECT_EQ(model.takeTypedLocationCode(nullptr, "016-0001-1", model.derivedLocCode()), TypedCode::Unknown);
    // A setup window names the code its record's rate code belongs to: the code the chooser derived last may differ.
    EXPECT_EQ(model.takeTypedLocationCode(db.get(), "082-5000-9", "016-0001-1"), TypedCode::Taken);
    setScratchWorkbookForTest(nullptr);
}

}  // namespace
}  // namespace vesk::clients
