// The per-site fields and their cells.
#include "multisite/SiteFields.h"

#include <array>

namespace vesk::multisite {
namespace {

// Turns column letters into a column number counted from 1, reading them as base-26 digits with A
// as 1 and Z as 26. "D" gives 4; "BR" gives 2 * 26 + 18 = 70. Only capital letters work, as no
// other character is checked for.
constexpr int col(const char* letters) {
    int c = 0;
    for (const char* p = letters; *p; ++p) c = c * 26 + (*p - 'A' + 1);
    return c;
}
// Takes the column first, as in an A1 name, while Cell holds the row first: at("D", 8) becomes
// Cell{8, 4}.
constexpr Cell at(const char* letters, int row) { return Cell{row, col(letters)}; }

// One table serves both the site save and the consolidation. The field names must match the
// columns of ST2Sites, because siteSumsQuery builds its SQL from them. An entry is an amount
// unless its last member says false, so a new text or flag field has to say so or it would be
// summed over the sites. The order of the rows is the order in which both accessors hand them out.
constexpr std::array kSaved{
    SavedField{"ST1_A", "BF12", "line A"},
    SavedField{"ST1_1", "BI15", "line 1"},
    SavedField{"ST1_17", "BM22", "line 17"},
    SavedField{"ST1_4a", "BF24", "line 4a"},
    SavedField{"ST1_4b", "BI24", "line 4b"},
    SavedField{"ST1_5a", "BF26", "line 5a"},
    SavedField{"ST1_5b", "BI26", "line 5b"},
    SavedField{"ST1_8a", "BF36", "line 8a"},
    SavedField{"ST1_8b", "BI36", "line 8b"},
    SavedField{"ST1_a1", "BL77", "Schedule A line 1"},
    SavedField{"ST1_a2", "BL78", "Schedule A line 2"},
    SavedField{"ST1_a3", "BL79", "Schedule A line 3"},
    SavedField{"ST1_a4", "BL80", "Schedule A line 4"},
    SavedField{"ST1_a5", "BL81", "Schedule A line 5"},
    SavedField{"ST1_a6", "BL82", "Schedule A line 6"},
    SavedField{"ST1_a7", "BL83", "Schedule A line 7"},
    SavedField{"ST1_a8", "BL84", "Schedule A line 8"},
    SavedField{"ST1_a9", "BL85", "Schedule A line 9"},
    SavedField{"ST1_a10a", "BL87", "Schedule A line 10a"},
    SavedField{"ST1_a10b", "BL88", "Schedule A line 10b"},
    SavedField{"ST1_a11a", "BL90", "Schedule A line 11a"},
    SavedField{"ST1_a11b", "BL91", "Schedule A line 11b"},
    SavedField{"ST1_a12", "BL92", "Schedule A line 12"},
    SavedField{"ST1_a13", "BL93", "Schedule A line 13"},
    SavedField{"ST1_a14", "BL94", "Schedule A line 14"},
    SavedField{"ST1_a15", "BL95", "Schedule A line 15"},
    SavedField{"ST1_a16", "BL97", "Schedule A line 16"},
    SavedField{"ST1_a17", "BL98", "Schedule A line 17"},
    SavedField{"ST1_a18a", "BI101", "Schedule A line 18"},
    SavedField{"ST1_a18b", "BL101", "Schedule A line 18"},
    SavedField{"ST1_a19a", "BI102", "Schedule A line 19"},
    SavedField{"ST1_a19b", "BL102", "Schedule A line 19"},
    SavedField{"ST1_a20a", "BI103", "Schedule A line 20"},
    SavedField{"ST1_a20b", "BL103", "Schedule A line 20"},
    SavedField{"ST1_a21a", "BI104", "Schedule A line 21"},
    SavedField{"ST1_a21b", "BL104", "Schedule A line 21"},
    // Lines 22 and 23 have no amount cells on the form: stored as the e-file's zero amount.
    SavedField{"ST1_a22a", nullptr, "Schedule A line 22"},
    SavedField{"ST1_a22b", nullptr, "Schedule A line 22"},
    SavedField{"ST1_a23a", nullptr, "Schedule A line 23"},
    SavedField{"ST1_a23b", nullptr, "Schedule A line 23"},
    SavedField{"ST1_a24a", "BI108", "Schedule A line 24"},
    SavedField{"ST1_a24b", "BL108", "Schedule A line 24"},
    SavedField{"ST1_a25a", "BI109", "Schedule A line 25"},
    SavedField{"ST1_a25b", "BL109", "Schedule A line 25"},
    SavedField{"ST1_a26a", "BI110", "Schedule A line 26"},
    SavedField{"ST1_a26b", "BL110", "Schedule A line 26"},
    SavedField{"ST1_a27a", "BI111", "Schedule A line 27"},
    SavedField{"ST1_a27b", "BL111", "Schedule A line 27"},
    SavedField{"ST1_a28", "BL112", "Schedule A line 28"},
    SavedField{"ST1_a29", "BL113", "Schedule A line 29"},
    SavedField{"ST1_a30", "BL115", "Schedule A line 30"},
    SavedField{"ST1_b1", "BL119", "Schedule B line 1"},
    SavedField{"ST1_b2a", "BI121", "Schedule B line 2"},
    SavedField{"ST1_b2b", "BL121", "Schedule B line 2"},
    SavedField{"ST1_b4", "BL123", "Schedule B line 4"},
    SavedField{"ST1_b5a", "BI125", "Schedule B line 5"},
    SavedField{"ST1_b5b", "BL125", "Schedule B line 5"},
    SavedField{"ST1_b7", "BL127", "Schedule B line 7"},
    SavedField{"ST1_b8", "BL129", "Schedule B line 8"},
    SavedField{"ST1_b9", "BL130", "Schedule B line 9"},
    SavedField{"ST1_b10", "BL131", "Schedule B line 10"},
    SavedField{"ST4_1", "BS25", "ST-4 line 1"},
    SavedField{"ST4_2", "BS26", "ST-4 line 2"},
    SavedField{"ST14_1", "BM183", "ST-14 line 1"},
    SavedField{"ST14_2", "BM184", "ST-14 line 2"},
    SavedField{"ST8_1", "CC25", "ST-8 line 1"},
    SavedField{"ST8_2", "CC26", "ST-8 line 2"},
    SavedField{"Gen_Rate", "BH24", "the general merchandise rate", false},
    SavedField{"Food_Rate", "BH26", "the food and drug rate", false},
    SavedField{"HR", "BC3", "the home-rule flag", false},
};
// The array takes its size from its initializers, so a row dropped or added by mistake would
// otherwise go unnoticed. The 70 are 67 amounts plus the two rates and the home-rule flag; a
// deliberate change here also alters the length of siteAmountFields.
static_assert(kSaved.size() == 70);

// Targets are cells of the consolidated return, not the form image cells of kSaved: ST1_a4 is read
// from BL80 of a site but its sum goes to D10. Each field named here must also be an amount in
// kSaved, or the query has no SumOf column for it.
constexpr std::array kSumsThroughA18{
    SumCell{"ST1_A", at("D", 8)},      SumCell{"ST1_1", at("D", 9)},      SumCell{"ST1_4a", at("F", 18)},
    SumCell{"ST1_4b", at("H", 18)},    SumCell{"ST1_5a", at("F", 20)},    SumCell{"ST1_5b", at("H", 20)},
    SumCell{"ST1_8a", at("F", 26)},    SumCell{"ST1_8b", at("H", 26)},    SumCell{"ST1_a1", at("H", 9)},
    SumCell{"ST1_a2", at("H", 11)},    SumCell{"ST1_a3", at("H", 13)},    SumCell{"ST1_a4", at("D", 10)},
    SumCell{"ST1_a5", at("D", 11)},    SumCell{"ST1_a6", at("D", 12)},    SumCell{"ST1_a7", at("D", 13)},
    SumCell{"ST1_a8", at("D", 14)},    SumCell{"ST1_a9", at("D", 15)},    SumCell{"ST1_a10a", at("D", 16)},
    SumCell{"ST1_a10b", at("D", 17)},  SumCell{"ST1_a11a", at("D", 18)},  SumCell{"ST1_a11b", at("D", 19)},
    SumCell{"ST1_a12", at("D", 20)},   SumCell{"ST1_a13", at("D", 21)},   SumCell{"ST1_a14", at("D", 22)},
    SumCell{"ST1_a15", at("D", 23)},   SumCell{"ST1_a16", at("D", 24)},   SumCell{"ST1_a17", at("D", 25)},
    SumCell{"ST1_a18a", at("B", 26)},  SumCell{"ST1_a18b", at("D", 26)},
};

// Lines a25 to a27 keep one amount per site in both fields; the template derives both columns from
// the one cell, which ends with the b sum.
constexpr std::array kSumsFromA19{
    SumCell{"ST1_a19b", at("D", 27)},  SumCell{"ST1_a20a", at("B", 28)},  SumCell{"ST1_a20b", at("D", 28)},
    SumCell{"ST1_a21a", at("B", 29)},  SumCell{"ST1_a21b", at("D", 29)},  SumCell{"ST1_a22a", at("B", 30)},
    SumCell{"ST1_a22b", at("D", 30)},  SumCell{"ST1_a23a", at("P", 318)}, SumCell{"ST1_a23b", at("P", 317)},
    SumCell{"ST1_a24a", at("Q", 318)}, SumCell{"ST1_a24b", at("Q", 317)}, SumCell{"ST1_a25a", at("T", 314)},
    SumCell{"ST1_a25b", at("T", 314)}, SumCell{"ST1_a26a", at("S", 314)}, SumCell{"ST1_a26b", at("S", 314)},
    SumCell{"ST1_a27a", at("R", 314)}, SumCell{"ST1_a27b", at("R", 314)}, SumCell{"ST1_a29", at("D", 32)},
    SumCell{"ST1_a30", at("D", 34)},   SumCell{"ST1_b1", at("BR", 118)},  SumCell{"ST1_b2a", at("BP", 120)},
    SumCell{"ST1_b2b", at("BR", 120)}, SumCell{"ST1_b4", at("BR", 122)},  SumCell{"ST1_b5a", at("BP", 124)},
    SumCell{"ST1_b5b", at("BR", 124)}, SumCell{"ST1_b7", at("BR", 126)},  SumCell{"ST1_b8", at("BR", 128)},
    SumCell{"ST1_b9", at("BR", 129)},  SumCell{"ST1_b10", at("BR", 130)}, SumCell{"ST4_1", at("D", 39)},
    SumCell{"ST4_2", at("D", 40)},     SumCell{"ST14_1", at("N", 40)},    SumCell{"ST14_2", at("O", 40)},
    SumCell{"ST8_1", at("B", 165)},    SumCell{"ST8_2", at("C", 165)},
};

}  // namespace

// Derives the list from kSaved, so the query and the site save cannot disagree about which fields
// are amounts. Gen_Rate, Food_Rate and HR are left out, since adding up rates or flags of several
// sites would give no meaningful figure.
const QStringList& siteAmountFields() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and later calls cost nothing.
    static const QStringList fields = [] {
        QStringList f;
        // Keeps the table's order, and with it the order of the columns in the grouped query.
        for (const SavedField& s : kSaved)
            if (s.amount) f << QString::fromLatin1(s.field);
        return f;
    }();
    return fields;
}

// The spans returned here and below view constant arrays with static storage, so callers may keep
// them and nothing is copied. Entries with a null cell are included; a reader has to test for that
// before using the A1 name.
std::span<const SavedField> savedSiteFields() { return kSaved; }
// Ends with B26 and D26, line a18. ConsolidateSitesToST1 puts its gasohol formula into B27 next
// and only then writes the second group.
std::span<const SumCell> sumCellsThroughA18() { return kSumsThroughA18; }
// Order matters in this group: T314, S314 and R314 are each named twice, and the b entry has to
// come last. If two sites hold 100 and 50 in both ST1_a25a and ST1_a25b, T314 is written as 150
// twice and ends as 150, not 300. The two groups together cover 64 of the 67 amounts; ST1_17,
// ST1_a19a and ST1_a28 are summed by the query but put in no cell through these tables.
std::span<const SumCell> sumCellsFromA19() { return kSumsFromA19; }

}  // namespace vesk::multisite
