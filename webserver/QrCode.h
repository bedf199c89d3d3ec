#pragma once

#include <QImage>
#include <QString>

// The text (as UTF-8 bytes) as a QR code at error correction level M: one pixel a module, dark
// modules black, with the four-module quiet zone around it. A null image when the text does
// not fit a QR code.
QImage QrCodeImage(const QString& text);
