// Renders the OCR-A face into a PCL bitmap soft font.
#include "tools/overlaygen/SoftFont.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

namespace vesk::overlaygen {
namespace {

constexpr const char* kOcrAFile = "/usr/share/fonts/truetype/ocr-a/OCRA.ttf";
constexpr int kCellWidth = 30;   // dots: 10 characters an inch
constexpr int kCellHeight = 50;  // dots: 12 points
constexpr int kBaseline = 38;    // dots from the cell's top
constexpr int kFirst = 32;
constexpr int kLast = 95;        // space to underscore: digits, capitals and the signs a scan line uses
constexpr int kSymbolSet0O = 0 * 32 + ('O' - 64);

void put16(QByteArray& b, int at, int v) {
    b[at] = static_cast<char>((v >> 8) & 0xFF);
    b[at + 1] = static_cast<char>(v & 0xFF);
}

QByteArray header() {
    QByteArray h(64, '\0');
    put16(h, 0, 64);           // descriptor size
    h[2] = 0;                  // format: PCL bitmap
    h[3] = 0;                  // font type: 7-bit (32 to 127)
    put16(h, 6, kBaseline);    // baseline position
    put16(h, 8, kCellWidth);
    put16(h, 10, kCellHeight);
    h[12] = 0;                 // portrait
    h[13] = 0;                 // fixed spacing
    put16(h, 14, kSymbolSet0O);
    put16(h, 16, kCellWidth * 4);   // pitch in quarter dots
    put16(h, 18, kCellHeight * 4);  // height in quarter dots
    put16(h, 20, 26 * 4);           // x-height
    h[28] = 2;                      // letter quality
    h[30] = static_cast<char>(-5);  // underline position
    h[31] = 3;                      // underline thickness
    put16(h, 32, kCellHeight * 4);  // text height
    put16(h, 34, kCellWidth * 4);   // text width
    put16(h, 36, kFirst);
    put16(h, 38, kLast);
    put16(h, 42, 30 * 4);           // cap height
    const QByteArray name = "OCR-A SCANLINE  ";
    for (int i = 0; i < 16; ++i) h[48 + i] = name[i];
    return h;
}

// One character: descriptor (format 4, class 1) and its rows of bits, cropped to the ink.
QByteArray character(const QFont& font, int code) {
    QImage img(kCellWidth, kCellHeight, QImage::Format_Grayscale8);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(0, kBaseline), QString(QChar(code)));
    }
    int left = kCellWidth, right = -1, top = kCellHeight, bottom = -1;
    for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
            if (qGray(img.pixel(x, y)) >= 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) left = right = top = bottom = 0;  // a blank: one white dot
    const int width = right - left + 1, height = bottom - top + 1;
    QByteArray d(16, '\0');
    d[0] = 4;   // format
    d[1] = 0;   // not a continuation
    d[2] = 14;  // descriptor size
    d[3] = 1;   // class: uncompressed bitmap
    put16(d, 6, left);
    put16(d, 8, kBaseline - top);
    put16(d, 10, width);
    put16(d, 12, height);
    put16(d, 14, kCellWidth * 4);  // advance in quarter dots
    const int rowBytes = (width + 7) / 8;
    for (int y = top; y <= bottom; ++y) {
        QByteArray row(rowBytes, '\0');
        for (int x = left; x <= right; ++x) {
            if (right > 0 && qGray(img.pixel(x, y)) < 128) row[(x - left) / 8] |= static_cast<char>(0x80 >> ((x - left) % 8));
        }
        d += row;
    }
    return d;
}

}  // namespace

QByteArray softFontDownload(int id, bool permanent, QString& error) {
    const int fontId = QFontDatabase::addApplicationFont(kOcrAFile);
    if (fontId < 0) {
        error = QString("cannot load %1").arg(kOcrAFile);
        return QByteArray();
    }
    QFont font(QFontDatabase::applicationFontFamilies(fontId).value(0));
    font.setPixelSize(kCellHeight);  // 12 point on a 300-dot grid
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::NoFontMerging);

    const QByteArray h = header();
    QByteArray out = "\x1b*c" + QByteArray::number(id) + "D\x1b)s" + QByteArray::number(h.size()) + "W" + h;
    for (int code = kFirst; code <= kLast; ++code) {
        const QByteArray c = character(font, code);
        out += "\x1b*c" + QByteArray::number(code) + "E\x1b(s" + QByteArray::number(c.size()) + "W" + c;
    }
    // 5: make the font permanent; 4: temporary (gone at the next reset).
    out += "\x1b*c" + QByteArray::number(id) + "d" + (permanent ? "5F" : "4F");
    return out;
}

}  // namespace vesk::overlaygen
