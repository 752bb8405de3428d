// ClientHeaderCells: the client's fields a load puts at the head of the return, under the client
// table's field names.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace ClientHeaderCells {
inline constexpr Cell IBTNo = a1("C2");
inline constexpr Cell LocCode = a1("G1");
inline constexpr Cell KOB = a1("G4");
inline constexpr Cell Addr1 = a1("B5");
inline constexpr Cell Addr2 = a1("B6");
inline constexpr Cell Addr3 = a1("B7");
inline constexpr Cell Addr4 = a1("F6");
inline constexpr Cell Addr5 = a1("F7");
inline constexpr Cell ClientPhone = a1("G57");
inline constexpr Cell ClientName = a1("I65");  // the key of the open sheet
}  // namespace ClientHeaderCells

}  // namespace vesk
