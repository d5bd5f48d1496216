#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

class QIODevice;
class QPainter;
struct MoleculeWorkspace;

// Pictures of the molecule for worksheets and slides: the atoms and bonds as
// the canvas draws them, by the canvas's own renderer, on white, without the
// canvas's highlight or mark. A picture shows the atoms' bounding box (their
// circles) with one atom radius around it.
//
// `lineWidth` is the canvas's line width when the picture is made (3, or 2
// for good once a double bond has been drawn), so circles and single bonds
// come out as the canvas shows them.
namespace picture {

// The canvas rectangle a picture shows, in twips; empty with no atoms.
QRectF area(const MoleculeWorkspace& workspace);

// The picture's size in the canvas's logical pixels (1/96 inch each).
QSizeF logicalSize(const MoleculeWorkspace& workspace);

// The picture as an image of `scale` pixels to a logical pixel, marked with
// the matching resolution (96 x scale dots per inch) so that it keeps the
// screen's size where it is placed. A molecule too large for an image of
// 8192 pixels a side is drawn at the scale that fits. Null with no atoms.
QImage image(const MoleculeWorkspace& workspace, int lineWidth, double scale);

// The picture as an SVG document; empty with no atoms.
QByteArray svg(const MoleculeWorkspace& workspace, int lineWidth);

// Writes the picture as a one-page PDF document of the picture's own size
// (a logical pixel is 1/96 inch), to whole points. False with no atoms or when the device
// cannot be written.
bool writePdf(const MoleculeWorkspace& workspace, int lineWidth, QIODevice* device);

// Paints the picture into `target` of an active painter's device, scaled to
// fit it with its proportions kept and centred in it.
void paint(const MoleculeWorkspace& workspace, int lineWidth, QPainter& painter, const QRectF& target);

} // namespace picture
