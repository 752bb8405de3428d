// The template assembler: reads the readable template sources (the workbook file format plus macros and range
// fills) and writes the one workbook file that the program loads.
#pragma once

#include "platform/Status.h"

#include <QString>
#include <QStringList>

namespace vesk::templatebuild {

// Reads `sources` in order and writes the assembled workbook to `outPath`. Source lines:
//   # comment, blank                         dropped
//   @macro NAME(a,b) = text                  %NAME(x,y) in a cell's content expands to text with a, b replaced
//   @macro NAME = text                       %NAME expands to text
//   @fill A1:B3 = content [| attributes]     the same content in every cell of the range
//   @format A1:H54 | attributes              attributes of every cell of the range that has none of its own
//   sheet/calc/iteration/protect/print/active/selection/name/width/height lines   passed through
//   A1 = content [| attributes]  or  A1 | attributes               one cell, as the workbook format has it
// A cell given twice, an unknown macro or a malformed line fails with the file and line in the message.
Status assembleTemplate(const QStringList& sources, const QString& outPath);

}  // namespace vesk::templatebuild
