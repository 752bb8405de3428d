// The field tables of the e-file records, for checks that each lies its fields side by side.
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
std::span<const RecordField> st4ReturnFields();            // 956
std::span<const RecordField> st8ReturnFields();            // 944
std::span<const RecordField> st14ReturnFields();           // 956
std::span<const RecordField> st7SiteFields();              // 261
std::span<const RecordField> debitFields();                // 259

}  // namespace vesk::efile
