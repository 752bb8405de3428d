// AckStatusBlock (A174:H200): the working cells the acknowledgement processing fills with the gateway's
// answer for one return, and the status page it prints, which the confirmation reprint fills too.
#pragma once

#include "book/CellRef.h"
#include <array>

namespace vesk {

namespace AckStatusBlock {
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
// The confirmation's lines 1 to 13, in order; line 9 is not shown and line 11 is the amount.
inline constexpr std::array<Cell, 13> kLines{a1("F182"), a1("F184"), a1("F185"), a1("F186"), a1("F188"),
                                             a1("F190"), a1("F192"), a1("F193"), a1("F195"), a1("F196"),
                                             a1("F197"), a1("F198"), a1("F200")};
inline constexpr char kPrintArea[] = "$B$180:$H$200";
}  // namespace AckStatusBlock

}  // namespace vesk
