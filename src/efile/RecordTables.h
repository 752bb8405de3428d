// The field tables of the ST-1 e-file records, for checks that each lies its fields side by side.
#pragma once

#include <span>

#include "efile/EFileRecord.h"

namespace vesk::efile {

std::span<const RecordField> fileHeaderFields();           // 53 characters
std::span<const RecordField> returnHeaderFields();         // 75
std::span<const RecordField> transmissionTrailerFields();  // 155
std::span<const RecordField> fileTrailerFields();          // 90
std::span<const RecordField> st1ReturnFields();            // 1238
std::span<const RecordField> st1BFields();                 // 946
std::span<const RecordField> st2SiteFields();              // 328
std::span<const RecordField> pstFields();                  // 314

}  // namespace vesk::efile
