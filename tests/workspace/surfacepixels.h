#pragma once

#include "workspace/imagesurface.h"

#include <QImage>
#include <QRect>

// Text is antialiased, so it is found by its dark pixels rather than compared
// pixel for pixel.
inline bool isDark(QRgb p)
{
    return qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128;
}

// Logical-pixel box of the dark (text) pixels inside a logical rectangle.
inline QRect darkPixels(const ImageSurface& surface, const QRect& logical)
{
    const QImage& image = surface.image();
    const qreal ratio = image.devicePixelRatio();
    QRect found;
    for (int y = int(logical.top() * ratio); y < int((logical.bottom() + 1) * ratio); ++y) {
        for (int x = int(logical.left() * ratio); x < int((logical.right() + 1) * ratio); ++x) {
            if (isDark(image.pixel(x, y)))
                found |= QRect(int(x / ratio), int(y / ratio), 1, 1);
        }
    }
    return found;
}
