#pragma once

#include <QString>
#include <QStringList>

class QImage;
struct MoleculeWorkspace;

// Picture files: which format a name asks for, and writing one so that a
// fault never leaves a half-written or damaged file behind.
namespace pictures {

enum class PictureFormat { Png, Svg, Pdf };

// The file types of the save dialog, in the order of PictureFormat.
QStringList fileFilters();

// Where a picture goes and in which format: a name ending in .png, .svg or
// .pdf (any case) keeps its name and that format; any other name gets the
// chosen format's extension added.
struct PictureTarget {
    QString path;
    PictureFormat format = PictureFormat::Png;
};
PictureTarget pictureTarget(const QString& chosenPath, PictureFormat chosen);

// Writes the workspace's picture to `path`: a PNG image of `imageScale`
// pixels to a canvas pixel, an SVG drawing or a one-page PDF. The picture
// goes to a temporary file in the same folder that then takes the place of
// any old one, so on a fault the old file stays as it was; an existing file
// without write permission is never replaced. Returns an empty text on
// success, otherwise the message that says what went wrong, in Russian.
QString writePictureFile(const MoleculeWorkspace& workspace, int lineWidth, double imageScale,
    const QString& path, PictureFormat format);

// Writes an image as a PNG file in the same careful way, with the same messages.
QString writeImageFile(const QImage& image, const QString& path);

} // namespace pictures
