/*
 * Runs CommonDialog's file dialog, keeping the chosen name and moving the start folder to that
 * file's folder, and finds the shipped sample library by trying fixed folders in order.
 */
#include "windowservices/commondialog.h"

#include "buildinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

void CommonDialog::show(WindowServices::FileAction action)
{
    // On cancel, FileName is empty and the start folder stays as it was.
    FileName = m_services.fileDialog(action, Filter, m_startDir);
    if (!FileName.isEmpty())
        m_startDir = QFileInfo(FileName).absolutePath();
}

QString sampleLibraryDir()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        appDir + QStringLiteral("/../share/sobery-molekulu/examples"), // installed beside the program
        QStringLiteral(MOL_INSTALL_DATADIR "/sobery-molekulu/examples"),
        appDir + QStringLiteral("/examples"),                           // Windows and macOS bundles
        QStringLiteral(MOL_SOURCE_EXAMPLES),                            // run from the build tree
    };
    // The first folder holding school.mol wins; cleanPath removes the "/..", so a path such as
    // "/opt/bin/../share" becomes "/opt/share".
    for (const QString& dir : candidates) {
        if (QFileInfo::exists(dir + QStringLiteral("/school.mol")))
            return QDir::cleanPath(dir);
    }
    return QString();
}
