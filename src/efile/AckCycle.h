// The acknowledgement cycle: fetch the state's acknowledgements through the transmitter, wait for
// each reply, process it and fetch again, until a fetch brings nothing or the preparer cancels.
#pragma once

namespace vesk::book {
class Workbook;
}

namespace vesk::efile {

// Get Ack's (and the start-up offer): refuses with a message, before anything is fetched, when a
// reply could not be processed (another transmitter run under way, no ETIN, an archive folder that
// cannot be written, no return template). Otherwise loads the template into `statusBook` (the main
// window's workbook, whose status block the processing fills; no client stays picked), processes
// a reply left over from an earlier run, and fetches: "LastAck" first when the last batch was not
// processed to its end (a batch the gateway hands out again after a fetch cut short is not processed
// twice), "NewAck" after. Each fetch waits up to 20 seconds; the cycle ends after a
// fetch that brings no reply (the "eFile Get Ack's Failed" window) or no acknowledgement, or on
// Cancel. The client pick list is refilled when a reply was processed.
void RunAcknowledgementCycle(book::Workbook& statusBook);

// The longest cycle: a gateway that answers every fetch can never hold the program.
inline constexpr int kMaxFetchesPerCycle = 50;

}  // namespace vesk::efile
