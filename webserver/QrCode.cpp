/*
 * Encodes the text with libqrencode and paints the symbol onto a light greyscale image. A
 * 21-module code gives a side of 21 + 2 * 4 = 29 pixels.
 */
#include "webserver/QrCode.h"

#include <qrencode.h>

#include <memory>

namespace {

constexpr int kQuietZone = 4;
constexpr uchar kLight = 255;
constexpr uchar kDark = 0;

struct TCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

QImage QrCodeImage(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest size that fits; the pointer frees the code on
    // return.
    const std::unique_ptr<QRcode, TCodeFree> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    if (code == nullptr) {
        return {};
    }
    const int width = code->width;
    const int side = width + 2 * kQuietZone;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(kLight);
    for (int y = 0; y < width; ++y) {
        // Rows are fetched one by one because QImage pads each to a multiple of four bytes.
        uchar* line = image.scanLine(y + kQuietZone);
        for (int x = 0; x < width; ++x) {
            // The lowest bit of each module says dark or light.
            if ((code->data[y * width + x] & 1U) != 0U) {
                line[x + kQuietZone] = kDark;
            }
        }
    }
    return image;
}
