/*
 * Draws text as a QR code with libqrencode. The UTF-8 bytes are encoded in 8-bit mode at
 * error-correction level M, and each dark module is painted as a black square on white, inside a
 * four-module margin.
 */
#include "app/services/QrCode.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace {

constexpr int kQuietZone = 4;

struct QrCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

QImage QrCodeImage(const QString& text, int moduleSize) {
    const QByteArray bytes = text.toUtf8();
    if (moduleSize <= 0 || bytes.isEmpty()) return QImage();
    // Version 0 lets the library pick the smallest symbol that fits; a null code means encoding
    // failed.
    const std::unique_ptr<QRcode, QrCodeFree> code(QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M));
    if (!code) return QImage();
    const int modules = code->width;
    // For example, 21 modules at 4 pixels each give (21 + 2·4)·4 = 116 pixels a side.
    const int side = (modules + 2 * kQuietZone) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Bit 0 of each byte says whether the module is dark.
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (code->data[y * modules + x] & 1)
                painter.fillRect((x + kQuietZone) * moduleSize, (y + kQuietZone) * moduleSize, moduleSize, moduleSize,
                                 Qt::black);
    return image;
}
