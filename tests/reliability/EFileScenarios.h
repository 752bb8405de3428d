// The e-file scenarios of the crash tests: "pending", the pending marker kept for a return the gateway
// received ("late": the same with a transmitter that sends until the test lets it answer); "acks",
// the acknowledgement cycle (Response.ack fetched, archived and processed, the accepted marker moved
// into the archive, the rejected one renamed over its earlier rejection, the client's filed period
// recorded); "efile", the ST-1 e-file of a loaded return written into the work folder over an older
// one, record by record. The transmitter is a stand-in script that plays the state's service from
// files of the program folder, with replies as the local test gateway writes them.
#pragma once

#include <QByteArray>
#include <QString>

#include "WriteScenarios.h"

namespace vesk::book {
class Workbook;
}

namespace vesk::test {

bool isEFileScenario(const QString& scenario);
void prepareEFileScenario(const QString& scenario, const ScenarioFolders& folders);
void runEFileScenario(const QString& scenario, const ScenarioFolders& folders);
// "pending", "late": the program starts again and finishes the transmission; "acks": Get Ack's runs
// again; "efile": the e-file command writes the e-file again (it never sends one it has not written whole).
void recoverEFileScenario(const QString& scenario, const ScenarioFolders& folders);

// A workstation's "send": the ST-1 e-file of `openReturn` (its client picked) sent from the program folder
// `program` with an e-file work folder of its own, through a stand-in transmitter that says it has started
// (the file started in `program`), then sends until the test lets the gateway answer (the file go in the
// folder above; at most half a minute) and leaves a receipt. Returns the outcome's name: "received",
// "may have been received", "failed" or "not started".
QString sendFromWorkstation(const book::Workbook& openReturn, const QString& program, const ScenarioFolders& folders);

// The clock of a workstation: standing still (each step of a wait lasts until the transmitter under way
// has ended) at the road's today when VESK_TODAY says it.
void useWorkstationClock();

// The pending marker's name of the scenarios' form `form` ("ST-1", "ST-8") for the client Acme.
QString acmeMarker(const QString& form);
// The batch of acknowledgements the stand-in hands out: ST-1 accepted, ST-8 rejected.
QByteArray acknowledgementBatch();
// The bytes of the marker of ST-8's earlier rejection, and of the older pending ST-1 marker that the
// pending scenario's new one replaces.
QByteArray earlierRejectedEFile();
QByteArray olderPendingEFile();

}  // namespace vesk::test
