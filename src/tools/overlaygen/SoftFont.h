// The scan-line soft font: a PCL bitmap font download (font header format 0, class 1 characters)
// of the OCR-A face at 10 characters an inch, 12 point, 300 dots an inch, symbol set 0O, so a PCL
// printer that lacks OCR-A selects it for the payment coupon's scan line.
#pragma once

#include <QByteArray>
#include <QString>

namespace vesk::overlaygen {

// The download as font `id`: made permanent (kept across jobs, as the start-up sends it once) or
// temporary (carried in front of an overlay). Empty with `error` when the face cannot be drawn.
QByteArray softFontDownload(int id, bool permanent, QString& error);

}  // namespace vesk::overlaygen
