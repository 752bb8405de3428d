// AckStatusBlock of the return workbook (A174:H200): the working cells the acknowledgement
// processing fills with the gateway's answer for one return, and the status page it prints.
#pragma once

#include "efile/EFileCells.h"

namespace vesk::efile::ackcells {

inline constexpr Cell kReceivedStamp = a1("F174");    // YYYYMMDDHHMMSS the state received the file
inline constexpr Cell kPendingName = a1("F175");      // the pending marker's file name
inline constexpr Cell kStatus = a1("F176");           // "A", "E", "R"
inline constexpr Cell kDebitAmount = a1("F177");      // as read from the payment line
inline constexpr Cell kSettlementDate = a1("F178");   // YYYYMMDD as read
inline constexpr Cell kErrorCodes = a1("F179");       // at most two codes
inline constexpr Cell kPageCorner = a1("A180");       // emptied for every page
inline constexpr Cell kTitle = a1("B180");
inline constexpr Cell kClientName = a1("F182");       // formula: the client part of the pending name
inline constexpr Cell kDateReceived = a1("F184");
inline constexpr Cell kTimeReceived = a1("F185");
inline constexpr Cell kDateAcknowledged = a1("F186");  // formula: now
inline constexpr Cell kFinalStatus = a1("F192");
inline constexpr Cell kConfirmation = a1("F193");
inline constexpr Cell kPaymentConfirmation = a1("F196");
inline constexpr Cell kDebitPaymentAmount = a1("F197");
inline constexpr Cell kRequestedSettlement = a1("F198");
inline constexpr Cell kErrorText = a1("F200");

}  // namespace vesk::efile::ackcells
