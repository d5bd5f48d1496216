#pragma once

#include <QFont>

// The canvas prints atom symbols in MS Sans Serif 8.25 pt at 96 dots per inch:
// 11 logical pixels, whatever the screen. A picture that puts the symbols on
// another device sizes the font for that device's resolution, so the text
// keeps its size against the atoms.
inline constexpr double CanvasFontPoints = 8.25;
inline constexpr double CanvasDotsPerInch = 96.0;
// The same in dots per metre, as an image holds its resolution: an image the
// text is measured on or drawn into must say 96 dpi, whatever the screen says.
inline constexpr int CanvasDotsPerMeter = 3780;

// The canvas font for a painter that draws in the canvas's logical pixels on a
// device of `dotsPerInch`, its transform scaling them to the device: the text
// is 11 of those units tall, as on the canvas.
inline QFont canvasFont(double dotsPerInch = CanvasDotsPerInch)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(CanvasFontPoints * CanvasDotsPerInch / dotsPerInch);
    return font;
}

// The font of pictures (files, the clipboard, the printer), of the canvas's
// size. It must scale smoothly, so that a PDF holds text rather than pixel
// steps and an SVG viewer's letters sit where the picture measured them: the
// canvas's own family where it does, as on Linux, otherwise Arial or a font
// of Arial's measures.
QFont pictureFont(double dotsPerInch = CanvasDotsPerInch);
