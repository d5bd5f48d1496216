/*
 * Records drawing calls as SVG elements and writes them out in document(). The constructor
 * measures the font's ascent once. Each drawing call converts twips to logical pixels relative to
 * the area's top-left corner and appends one Element. clear() drops everything recorded so far and
 * then adds a white box. document() can be called at any point and writes the elements in the
 * order they were drawn, so later elements paint over earlier ones as they do on the canvas.
 */
#include "workspace/svgsurface.h"

#include "workspace/canvasfont.h"
#include "workspace/twips.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace {

using surface::allFinite;
using surface::TextColour;
using surface::WhitePixel;

// Hundredths of a pixel are finer than any screen or printer shows.
QString number(double v)
{
    // Values are rounded to hundredths. Adding 0.0 turns -0 into 0, so "-0" is never written. With
    // 'g' and 15 digits, 12.3456 becomes "12.35" and 10 becomes "10", with no trailing zeros.
    return QString::number(std::round(v * 100.0) / 100.0 + 0.0, 'g', 15);
}

QString colourName(QRgb colour)
{
    // The name has the form #rrggbb, so any alpha is dropped.
    return QColor::fromRgb(colour).name();
}

} // namespace

SvgSurface::SvgSurface(const QRectF& area)
    : m_area(area.normalized())
{
    // The ascent on a 96-dpi image, as the canvas measures it, puts the text
    // where the canvas does, in the font a viewer draws it in.
    QImage probe(1, 1, QImage::Format_RGB32);
    // The probe has the canvas's resolution, so the measured ascent matches the ascent the canvas
    // uses for its text.
    probe.setDotsPerMeterX(CanvasDotsPerMeter);
    probe.setDotsPerMeterY(CanvasDotsPerMeter);
    m_fontAscent = QFontMetricsF(pictureFont(), &probe).ascent();
}

double SvgSurface::toX(double twips) const
{
    // Positions are relative to the area's left edge: with the area starting at 300 twips,
    // toX(450) is 10.
    return (twips - m_area.left()) / TwipsPerPixel;
}

double SvgSurface::toY(double twips) const
{
    return (twips - m_area.top()) / TwipsPerPixel;
}

void SvgSurface::clear()
{
    // The list is emptied first, so the document holds only the white box and whatever is drawn
    // after it.
    m_elements.clear();
    fillBox(m_area.left(), m_area.top(), m_area.right(), m_area.bottom(), WhitePixel);
}

void SvgSurface::circle(double x, double y, double radius, QRgb colour)
{
    if (!allFinite({ x, y, radius }))
        return;
    // The radius is converted like the coordinates. A width below 1 is recorded as 1, as on the
    // painter surface.
    m_elements.push_back({ Element::Circle, toX(x), toY(y), std::abs(radius) / TwipsPerPixel, 0.0,
        std::max(m_lineWidth, 1), colour, {} });
}

void SvgSurface::line(double x1, double y1, double x2, double y2, QRgb colour)
{
    // A line of zero length is skipped, as on the painter surface.
    if (!allFinite({ x1, y1, x2, y2 }) || (x1 == x2 && y1 == y2))
        return;
    m_elements.push_back(
        { Element::Line, toX(x1), toY(y1), toX(x2), toY(y2), std::max(m_lineWidth, 1), colour, {} });
}

void SvgSurface::fillBox(double x1, double y1, double x2, double y2, QRgb colour)
{
    if (!allFinite({ x1, y1, x2, y2 }))
        return;
    // Clipped to the area, as everything outside it is out of the picture.
    const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized().intersected(m_area);
    if (box.isEmpty())
        return;
    m_elements.push_back({ Element::Box, toX(box.left()), toY(box.top()), toX(box.right()), toY(box.bottom()),
        0, colour, {} });
}

void SvgSurface::setLineWidth(int pixels)
{
    m_lineWidth = pixels;
}

void SvgSurface::setTextPosition(double x, double y)
{
    m_textX = x;
    m_textY = y;
}

void SvgSurface::print(const QString& text)
{
    if (!allFinite({ m_textX, m_textY }))
        return;
    // SVG places text by its baseline; the canvas by its top-left corner.
    m_elements.push_back(
        { Element::Text, toX(m_textX), toY(m_textY) + m_fontAscent, 0.0, 0.0, 0, TextColour, text });
}

QRgb SvgSurface::pointColor(double, double) const
{
    return WhitePixel;
}

double SvgSurface::widthTwips() const
{
    return m_area.right();
}

double SvgSurface::heightTwips() const
{
    return m_area.bottom();
}

QByteArray SvgSurface::document() const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    // The size in logical pixels and a viewBox starting at 0 0 match toX and toY, so one SVG unit
    // is one logical pixel.
    const QString width = number(m_area.width() / TwipsPerPixel);
    const QString height = number(m_area.height() / TwipsPerPixel);
    xml.writeAttribute(QStringLiteral("width"), width);
    xml.writeAttribute(QStringLiteral("height"), height);
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(width, height));
    QString families;
    // Each of the font's families is quoted, and the generic sans-serif comes last, so a viewer
    // that has none of the families still draws the text.
    for (const QString& family : pictureFont().families())
        families += QStringLiteral("'%1', ").arg(family);
    families += QStringLiteral("sans-serif");
    for (const Element& e : m_elements) {
        switch (e.kind) {
        case Element::Circle:
            xml.writeEmptyElement(QStringLiteral("circle"));
            xml.writeAttribute(QStringLiteral("cx"), number(e.a));
            xml.writeAttribute(QStringLiteral("cy"), number(e.b));
            xml.writeAttribute(QStringLiteral("r"), number(e.c));
            xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
            xml.writeAttribute(QStringLiteral("stroke"), colourName(e.colour));
            // The stroke width is written as a whole number, in the same units as the coordinates.
            xml.writeAttribute(QStringLiteral("stroke-width"), QString::number(e.width));
            break;
        case Element::Line:
            xml.writeEmptyElement(QStringLiteral("line"));
            xml.writeAttribute(QStringLiteral("x1"), number(e.a));
            xml.writeAttribute(QStringLiteral("y1"), number(e.b));
            xml.writeAttribute(QStringLiteral("x2"), number(e.c));
            xml.writeAttribute(QStringLiteral("y2"), number(e.d));
            xml.writeAttribute(QStringLiteral("stroke"), colourName(e.colour));
            xml.writeAttribute(QStringLiteral("stroke-width"), QString::number(e.width));
            break;
        case Element::Box:
            xml.writeEmptyElement(QStringLiteral("rect"));
            xml.writeAttribute(QStringLiteral("x"), number(e.a));
            xml.writeAttribute(QStringLiteral("y"), number(e.b));
            // A box is stored by its corners. fillBox normalized them, so the width and height
            // written here are never negative.
            xml.writeAttribute(QStringLiteral("width"), number(e.c - e.a));
            xml.writeAttribute(QStringLiteral("height"), number(e.d - e.b));
            xml.writeAttribute(QStringLiteral("fill"), colourName(e.colour));
            break;
        case Element::Text:
            xml.writeStartElement(QStringLiteral("text"));
            xml.writeAttribute(QStringLiteral("x"), number(e.a));
            xml.writeAttribute(QStringLiteral("y"), number(e.b));
            xml.writeAttribute(QStringLiteral("font-family"), families);
            // Points are converted to pixels as points x dpi / 72: 12 points at 96 dpi gives 16.
            xml.writeAttribute(
                QStringLiteral("font-size"), number(CanvasFontPoints * CanvasDotsPerInch / 72.0));
            xml.writeAttribute(QStringLiteral("fill"), colourName(e.colour));
            // writeCharacters escapes the text, so a "<" or "&" in it cannot break the XML.
            xml.writeCharacters(e.text);
            xml.writeEndElement();
            break;
        }
    }
    xml.writeEndElement();
    // writeEndDocument closes any element still open and finishes the document.
    xml.writeEndDocument();
    return out;
}
