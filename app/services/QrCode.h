#pragma once
#include <QImage>
#include <QString>

// A QR code of `text`, black on white, `moduleSize` pixels to a module with the
// quiet zone of four modules around it that readers need. A null image when the
// text does not fit into a QR code.
QImage QrCodeImage(const QString& text, int moduleSize);
