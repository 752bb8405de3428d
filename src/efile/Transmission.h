// Sending one written e-file through the transmitter, waiting for the gateway's receipt and keeping
// the sent file as a pending e-file in the data folder.
#pragma once

#include <QString>

#include "core/EFileMarkers.h"

namespace vesk::book {
class Workbook;
}

namespace vesk::efile {

enum class EFileForm { ST1, ST4, ST8, ST14 };

// What became of one transmission.
enum class TransmitOutcome {
    Received,    // the gateway's receipt came: the e-file is kept as pending
    Failed,      // nothing reached the gateway: "eFile Transmit Failed" was shown, the e-file and its marker dropped
    // The e-file went out (or may have) but no whole receipt came: a late or cut reply, a transmitter
    // ended at the wait's limit. The gateway may have filed the return and its debit, so the e-file is
    // kept as the pending marker (a second e-file of the return is refused while it is there) and the
    // preparer is told to run Get Ack's before sending it again.
    MayHaveBeenReceived,
    // Nothing was sent: another transmission or fetch was under way, the return is pending already
    // (its marker there), or its marker could not be kept. The e-file is untouched.
    NotStarted,
};

// What names a return's pending markers: the client's name as stored, the IBT number (BF206) and the
// period end (BI205, yyyymmdd) of the return sent.
struct PendingName {
    QString clientName, ibt, periodEnd;
};
// The names of `openReturn`, the return of the current client, as they stand now.
PendingName pendingNameOf(const book::Workbook& openReturn);

// Sends the form's e-file in the e-file work folder. Before the transmitter starts, the e-file is
// kept as the pending marker named by `name` (see pendingMarkerName), made only where no file of that
// name is: the send's claim on its return, so a return pending already (sent before, or being sent on
// another workstation of the data folder) is not sent again ("eFile Pending", NotStarted). Then it waits
// up to 20 seconds for the transmitter with the waiting window and acts on what the run left behind
// (runOutcome): a receipt shows "Return Received"; a run that may have reached the gateway says so and
// keeps the marker; only a run that reached nothing shows "eFile Transmit Failed" and drops the e-file
// and its marker. A transmitter still running at the limit is ended first. The caller goes on with its
// next form or stops, as it decides from the outcome.
TransmitOutcome TransmitEFile(const PendingName& name, EFileForm form);
// The same, named from `openReturn` as it stands when the transmission starts.
TransmitOutcome TransmitEFile(const book::Workbook& openReturn, EFileForm form);

// Transmitting.txt in the program folder: the note of the transmission under way, written before the
// transmitter starts and removed once its receipt (or its failure) has been dealt with. Response.ack
// beside it is a receipt, never an acknowledgement reply.
QString transmissionNotePath();

// Finishes a transmission that the program's end cut short (the note is still there): the marker stays
// pending (made from the e-file when an older version left none), as a whole run keeps it after a
// receipt, and as after a run that may have reached the gateway without one: the program cannot know
// how the transmitter ended. While the transmitter of the note is still at work (it outlives the program), the
// note stays for a later call. Start-up, Get Ack's and the e-file commands call it before anything else.
void FinishInterruptedTransmission();

// Finishes an interrupted transmission, then refuses while a transmitter an earlier run of the
// program started is still at work, and ("Acknowledgments Waiting") while Response.ack holds an
// acknowledgement reply not yet processed: the transmitter would remove it before sending.
// True when sending may go on.
bool refuseWhileAcknowledgementsWait();

// The texts of one form: "ST-1" and "STeFile.TXT", "ST-4" and "ST4eFile.TXT", ...
struct EFileFormFiles {
    QString formType;  // shown by the status windows and ending the pending marker's name
    QString fileName;  // the e-file in the work folder, as its writer names it
};
EFileFormFiles formFiles(EFileForm form);

// The form and file of the transmission under way (gblEFileFormType, gblEFileName): set before
// each wait and kept until the next transmission.
struct TransmissionState {
    QString gblEFileFormType;
    QString gblEFileName;
    // Why the last transmission failed, as far as the program knows it (the transmitter could not be
    // started, or what the transmitter logged last); empty when it only gave no reply in time.
    QString failureCause;
};
TransmissionState& transmissionState();

}  // namespace vesk::efile
