// Web pages the program opens, and opening them in the user's browser.
#pragma once

#include <QString>

namespace vesk {

inline constexpr char kRateFinderAddress[] = "https://www.revenue.state.il.us/app/trii/";
inline constexpr char kRateChangesAddress[] =
    "https://www2.illinois.gov/rev/research/publications/bulletins/Documents/2021/FY2021-11.pdf";

// The maker's web site and support telephone, as the help windows show them.
inline constexpr char kMakerWebAddress[] = "www.rorurez.com";
inline constexpr char kSupportPhone[] = "1-800-555-0142";

// The e-file instructions on the maker's web site.
QString eFileInstructionsAddress();

// Opens `address` in the default browser. Tells the user when no browser is registered ("Unable to
// find Web Browser.") or the launch failed ("Unable to launch Web Browser."). False only when the
// launch failed, so the caller can mark the link it came from.
bool OpenWebPage(const QString& address);

// The product's version as the windows show it: "Version " and major.minor.revision.
QString versionText();

// Starts the system information program when a known one is installed; otherwise says
// "System Information Is Unavailable At This Time".
void StartSysInfo();

}  // namespace vesk
