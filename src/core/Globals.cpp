// The module-wide state and the tax year's values.
#include "core/Globals.h"
#include "platform/ModuleState.h"

namespace vesk {

// Tax-year values: a new tax year changes them here.
namespace taxyear {
constexpr char kYearFolder[] = "/2021 Returns";
constexpr char kST1FormNo[] = "00002";
constexpr float kPST2GasoholRate = 0.09f;
constexpr float kPST2OtherRate = 0.11f;
constexpr float kE911Rate1 = 0.07f;
constexpr float kE911Rate2 = 0.03f;
}  // namespace taxyear

// Built at the first call, so other files' start-up initialisers can use it. resetGlobals assigns
// into the same object, so references taken earlier stay valid.
Globals& gbl() {
    static Globals globals;
    return globals;
}

void resetGlobals() { gbl() = Globals(); }

namespace {
[[maybe_unused]] const bool kGlobalsResetRegistered = registerStateReset(&resetGlobals);
}  // namespace

void rebuildArchivePaths() {
    Globals& g = gbl();
    // Plain joining: "/data/" gives "/data/Archived Returns" and then "/data/Archived Returns/2021
    // Returns". Call it again after each change of gblDataPath or gblYearFolder, since nothing
    // here follows them by itself.
    g.gblArchivePath = g.gblDataPath + QStringLiteral("Archived Returns");
    g.gblArchiveYearPath = g.gblArchivePath + g.gblYearFolder;
}

void setTaxYearValues() {
    Globals& g = gbl();
    // The year folder must be set before the paths are rebuilt, or gblArchiveYearPath would end in
    // the old or empty folder name.
    g.gblYearFolder = QLatin1String(taxyear::kYearFolder);
    rebuildArchivePaths();
    g.gblST1FormNo = QLatin1String(taxyear::kST1FormNo);
    g.gblPST2GasoholRate = taxyear::kPST2GasoholRate;
    g.gblPST2OtherRate = taxyear::kPST2OtherRate;
    g.gblE911Rate1 = taxyear::kE911Rate1;
    g.gblE911Rate2 = taxyear::kE911Rate2;
    g.gblGenRateX = QStringLiteral("XXX");
    g.gblMultiLocFlag = 0;
    g.gblReturnModified = false;
    g.gblDataAppendCancelled = false;
    g.gblST2ClientSaved = false;
    g.gblST2NoSites = false;
    g.gblPSTRecordCount = 0;
    g.gblEFileWaitCancel = false;
    g.gblEFileNow = false;
}

}  // namespace vesk
