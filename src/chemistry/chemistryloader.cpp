/*
 * Loads the chemistry module at most once and hands the same Chemistry object to every caller.
 * instance() first reads the atomic pointer without a lock, then under loadMutex makes a single
 * attempt: it calls the linked-in create function, or tries each candidate library path in order.
 * The failure text and the loaded path are shared statics written under that mutex. Because tried
 * is set before loading, a failed attempt is never repeated, and later calls return null with the
 * same reason.
 */
#include "chemistry/chemistryloader.h"

#include "chemistry/chemistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <atomic>
#include <mutex>

#ifdef MOL_CHEMISTRY_STATIC
extern "C" chemistry::Chemistry* mol_chemistry_create(int interfaceVersion);
#endif

namespace chemistry {
namespace {

std::mutex loadMutex;
std::atomic<Chemistry*> loaded {nullptr};
bool tried = false;
QString failure;
QString modulePath;

#ifndef MOL_CHEMISTRY_STATIC
// Beside the program first, then where the package installs it, then the
// build folder (the tests run from their own folders).
QStringList candidates()
{
    QStringList paths;
    const QString name = QStringLiteral(MOL_CHEMISTRY_MODULE_NAME);
    const QString explicitPath = qEnvironmentVariable("MOL_CHEMISTRY_MODULE");
    // A path set in the environment replaces every other candidate, even when no file exists
    // there.
    if (!explicitPath.isEmpty())
        return {explicitPath};
    // Without a QCoreApplication the program's folder is unknown, so only the build folder is
    // tried.
    if (QCoreApplication::instance()) {
        const QDir dir(QCoreApplication::applicationDirPath());
        paths << dir.filePath(name);
        paths << QDir::cleanPath(dir.filePath(QStringLiteral(MOL_CHEMISTRY_INSTALL_RELATIVE) + u'/' + name));
    }
    paths << QDir(QStringLiteral(MOL_CHEMISTRY_BUILD_DIR)).filePath(name);
    return paths;
}

Chemistry* load(QString& reason)
{
    using Create = Chemistry* (*)(int);
    QString lastError;
    for (const QString& path : candidates()) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        if (!library.load()) {
            lastError = library.errorString();
            continue;
        }
        // Kept loaded to the end of the run: the toolkit's statics live there.
        auto create = reinterpret_cast<Create>(library.resolve("mol_chemistry_create"));
        // A missing create function, or one that refuses InterfaceVersion, yields null, and the
        // next candidate is tried.
        Chemistry* made = create ? create(InterfaceVersion) : nullptr;
        if (made) {
            modulePath = library.fileName();
            return made;
        }
        lastError = QStringLiteral("модуль другой версии (%1)").arg(path);
    }
    reason = QStringLiteral("Модуль химии не загружен, поэтому эта команда недоступна; остальное работает как обычно.");
    if (!lastError.isEmpty())
        reason += u'\n' + lastError;
    return nullptr;
}
#endif

} // namespace

Chemistry* instance(QString* reason)
{
    // Once a module is stored, callers return without the lock; this acquire pairs with the
    // release stores below.
    if (Chemistry* ready = loaded.load(std::memory_order_acquire))
        return ready;
    std::lock_guard lock(loadMutex);
    if (!tried) {
        tried = true;
#ifdef MOL_CHEMISTRY_STATIC
        loaded.store(mol_chemistry_create(InterfaceVersion), std::memory_order_release);
#else
        loaded.store(load(failure), std::memory_order_release);
#endif
    }
    // Read again under the lock, so a thread that waited while another loaded sees that result.
    Chemistry* result = loaded.load(std::memory_order_acquire);
    if (!result && reason)
        *reason = failure;
    return result;
}

bool isLoaded()
{
    return loaded.load(std::memory_order_acquire) != nullptr;
}

QString loadedFrom()
{
    // modulePath is written inside load(), which runs under this same lock.
    std::lock_guard lock(loadMutex);
    return modulePath;
}

} // namespace chemistry
