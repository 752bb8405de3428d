// The names of the e-file markers and the look for them.
#include "core/EFileMarkers.h"

#include <QFileInfo>

#include "core/Globals.h"

namespace vesk::efile {

// Swaps one character for one blank, so the length stays and runs are not collapsed: "A/B: Co"
// gives "A B  Co". A second pass changes nothing, which isFitFileName relies on for its
// comparison.
QString markerClientName(const QString& clientName) {
    static const QString kUnfit = QStringLiteral("/\\:*?\"<>|");
    QString name = clientName;
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || kUnfit.contains(c)) c = QLatin1Char(' ');
    return name;
}

QString pendingMarkerName(const QString& clientName, const QString& ibt, const QString& periodEnd,
                          const QString& formType) {
    // The form type goes in as given; one with an unfit character makes a name that formMarkerOf
    // answers with None.
    return markerClientName(clientName) + QLatin1Char(' ') + markerClientName(ibt) + QLatin1Char(' ') +
           markerClientName(periodEnd) + QLatin1Char(' ') + formType + QStringLiteral(".efr");
}

bool isFitFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           markerClientName(name) == name;
}

FormMarker formMarkerOf(const QString& markerName) {
    // A name no file can have is no marker's.
    if (!isFitFileName(markerName)) return FormMarker::None;
    const Globals& g = gbl();
    if (QFileInfo(g.gblDataPath + markerName).isFile()) return FormMarker::Pending;
    // gblArchiveYearPath has no separator at its end, unlike gblDataPath, hence the slash here.
    // With an empty path that slash would turn the look to the root folder.
    if (!g.gblArchiveYearPath.isEmpty() && QFileInfo(g.gblArchiveYearPath + QLatin1Char('/') + markerName).isFile())
        return FormMarker::Accepted;
    return FormMarker::None;
}

}  // namespace vesk::efile
