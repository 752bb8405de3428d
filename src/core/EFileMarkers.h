// The names of a return's e-file markers and where they lie: a form sent to the state is kept as its
// pending marker in the data folder until its acknowledgement comes; an accepted one moves into the tax
// year's archive folder under the same name; a rejected one stays in the data folder with "REJECTED"
// after its ".efr". Each form of a return (ST-1, ST-4, ST-8, ST-14) is a return of its own for the state
// and has a marker of its own.
#pragma once

#include <QString>

namespace vesk::efile {

// The client-name part of pending-marker names: the name as stored, with each character a file
// name cannot hold (a path separator, a control character, or one of \ : * ? " < > |) made a blank.
QString markerClientName(const QString& clientName);

// The pending marker's file name: client name, IBT number, period end (YYYYMMDD) and form, blank
// separated, and ".efr".
QString pendingMarkerName(const QString& clientName, const QString& ibt, const QString& periodEnd,
                          const QString& formType);

// True when `name` can stand as a file name in a folder: not empty, not "." or "..", and no
// character markerClientName would replace.
bool isFitFileName(const QString& name);

// What the state has of one form of a return, as its marker tells it.
enum class FormMarker {
    None,      // never sent, or sent and rejected, or its sending failed: it may be sent
    Pending,   // received (or may have been) and not yet acknowledged: the marker in the data folder
    Accepted,  // accepted: the marker in the tax year's archive folder
};

// Looks for the marker `markerName` (a pendingMarkerName) as a plain file of exactly that name, in the
// data folder first (gblDataPath), then in the tax year's archive folder (gblArchiveYearPath).
FormMarker formMarkerOf(const QString& markerName);

}  // namespace vesk::efile
