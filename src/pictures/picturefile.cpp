#include "pictures/picturefile.h"

#include "workspace/moleculepicture.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSaveFile>

namespace pictures {

namespace {

const QString Extensions[] = { QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf") };

bool hasWritePermission(const QFileInfo& file)
{
    // A file marked read-only for everyone is kept, also from the superuser,
    // whose own permission (WriteUser) is always there.
    const auto modeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return file.isWritable() && (file.permissions() & modeBits);
}

// The picture as an 8-bit image of the very same pixels: its few colours
// (those of the canvas and the greys of the text) make a quarter of the data
// to compress, so the file is written in half the time and is smaller. Null
// when it has more than 256 colours.
QImage withColourTable(const QImage& image)
{
    QImage indexed(image.size(), QImage::Format_Indexed8);
    if (indexed.isNull())
        return indexed;
    QList<QRgb> table;
    QHash<QRgb, uchar> index;
    QRgb last = 0;
    uchar lastIndex = 0;
    bool any = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* to = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Runs of one colour are the rule: the last one is looked up once.
            const QRgb p = from[x];
            if (!any || p != last) {
                auto found = index.constFind(p);
                if (found == index.constEnd()) {
                    if (table.size() == 256)
                        return QImage();
                    found = index.insert(p, uchar(table.size()));
                    table << (p | 0xff000000);
                }
                last = p;
                lastIndex = *found;
                any = true;
            }
            to[x] = lastIndex;
        }
    }
    indexed.setColorTable(table);
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    return indexed;
}

// Why a picture could not be written to `path`, looked for after the fact.
QString faultText(const QString& path, bool existed)
{
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    QString reason;
    if (file.isDir())
        reason = QStringLiteral("под этим именем уже есть папка");
    else if (!QFileInfo(file.absolutePath()).isDir())
        reason = QStringLiteral("папка «%1» не найдена").arg(folder);
    else if (existed && !hasWritePermission(file))
        reason = QStringLiteral("файл защищён от записи");
    else if (!QFileInfo(file.absolutePath()).isWritable())
        reason = QStringLiteral("нет права записи в папку «%1»").arg(folder);
    else
        reason = QStringLiteral(
            "файл не удалось записать: возможно, диск заполнен или такое имя файла недопустимо");
    QString text = QStringLiteral("Не удалось сохранить рисунок «%1»: %2.").arg(file.fileName(), reason);
    if (existed && !file.isDir())
        text += QStringLiteral("\nПрежний файл не изменён.");
    return text;
}

} // namespace

QStringList fileFilters()
{
    return { QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("Рисунок SVG (*.svg)"),
        QStringLiteral("Документ PDF (*.pdf)") };
}

PictureTarget pictureTarget(const QString& chosenPath, PictureFormat chosen)
{
    const QString suffix = QFileInfo(chosenPath).suffix().toLower();
    for (int i = 0; i < 3; ++i) {
        if (suffix == Extensions[i])
            return { chosenPath, PictureFormat(i) };
    }
    return { chosenPath + QLatin1Char('.') + Extensions[int(chosen)], chosen };
}

namespace {

// Writes through a QSaveFile, so a failure at any step leaves the old file
// as it was; `write` fills the file and says whether it could.
template <typename Write> QString writeWhole(const QString& path, Write write)
{
    const QFileInfo existing(path);
    const bool existed = existing.exists();
    if (existed && !existing.isDir() && !hasWritePermission(existing))
        return faultText(path, existed);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return faultText(path, existed);
    if (!write(file)) {
        file.cancelWriting();
        return faultText(path, existed);
    }
    if (!file.commit())
        return faultText(path, existed);
    return QString();
}

} // namespace

QString writePictureFile(const MoleculeWorkspace& workspace, int lineWidth, double imageScale,
    const QString& path, PictureFormat format)
{
    return writeWhole(path, [&](QSaveFile& file) {
        switch (format) {
        case PictureFormat::Png: {
            const QImage image = picture::image(workspace, lineWidth, imageScale);
            const QImage indexed = withColourTable(image);
            return !image.isNull() && (indexed.isNull() ? image : indexed).save(&file, "PNG");
        }
        case PictureFormat::Svg: {
            const QByteArray document = picture::svg(workspace, lineWidth);
            return !document.isEmpty() && file.write(document) == document.size();
        }
        case PictureFormat::Pdf:
            return picture::writePdf(workspace, lineWidth, &file);
        }
        return false;
    });
}

QString writeImageFile(const QImage& image, const QString& path)
{
    return writeWhole(path, [&](QSaveFile& file) { return !image.isNull() && image.save(&file, "PNG"); });
}

} // namespace pictures
