/*
 * Picks the first existing pictures or documents folder, falling back to the home folder.
 */
#include "windowservices/picturefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString firstPictureFolder()
{
    for (auto location : { QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation }) {
        const QString dir = QStandardPaths::writableLocation(location);
        // Empty when the platform has no such location.
        if (!dir.isEmpty() && QFileInfo(dir).isDir())
            return dir;
    }
    return QDir::homePath();
}
