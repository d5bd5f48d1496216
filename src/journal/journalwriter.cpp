/*
 * Appends a pupil's journal lines so that each one is written whole and synced, and keeps in
 * memory any line that could not be written. append stamps the entry with the writer's own name,
 * class and computer, queues its bytes, then writeKept drains the queue front first and stops at
 * the first line that fails, so lines reach the file in order. For each line it tries the results
 * folder beside the library, then the fallback folder. writeLine starts a new file with the file
 * head, adds a missing line end, and cuts the file back when the write or sync fails.
 */
#include "journal/journalwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace journal {

namespace {

// flush hands Qt's buffer to the system, then _commit or fsync asks it to reach the disk; true
// only when both steps succeed.
bool syncToDisk(QFile& file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// A file cut short by a power cut gets its line end first, so the next line
// starts on a line of its own.
bool endsWithLineEnd(const QString& path, qint64 size)
{
    QFile file(path);
    // Any failure to open, seek or read counts as no line end, so writeLine then adds one. It is
    // called only with a size above zero, so size - 1 is the last byte.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(size - 1))
        return false;
    char last = 0;
    return file.getChar(&last) && last == '\n';
}

} // namespace

QString computerName()
{
    const QString forced = qEnvironmentVariable("MOL_JOURNAL_COMPUTER");
    if (!forced.isEmpty())
        return forced;
    const QString host = QSysInfo::machineHostName();
    // An empty host name is replaced by a fixed word, so the file name never lacks its computer
    // part.
    return host.isEmpty() ? QStringLiteral("компьютер") : host;
}

QString fallbackFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/' + ResultsFolderName;
}

Writer::Writer(QString name, QString klass, QString computer, QString fallback)
    : m_name(std::move(name)), m_klass(std::move(klass)), m_computer(std::move(computer)),
      m_fallback(std::move(fallback))
{
}

Writer::Outcome Writer::append(const QString& libraryPath, Entry entry)
{
    // The caller's values for these three fields are replaced, so every line carries this writer's
    // pupil.
    entry.name = m_name;
    entry.klass = m_klass;
    entry.computer = m_computer;
    // The line is encoded and queued before any write, so if writing fails it is already kept for
    // the next append() or retry().
    m_kept.append(Line{libraryPath, lineOf(entry)});
    return writeKept();
}

Writer::Outcome Writer::retry() { return writeKept(); }

Writer::Outcome Writer::writeKept()
{
    Outcome outcome;
    // Example: with two kept lines and a new one, if the second fails then written is 1, kept is
    // true and two lines stay, the failed one first.
    while (!m_kept.isEmpty()) {
        const Line& line = m_kept.front();
        const QString libraryDir = QFileInfo(line.libraryPath).absolutePath();
        bool written = false;
        // When the library's folder is gone, neither folder is tried and the line stays kept. The
        // folder is checked again after the first attempt, so a share lost during the write keeps
        // the line rather than sending it to the fallback.
        if (QFileInfo(libraryDir).isDir()) {
            const QString results = libraryDir + u'/' + ResultsFolderName;
            written = QDir().mkpath(results) && writeLine(results, line.bytes);
            // The library's folder is there but its results folder cannot be
            // written: a read-only share, a CD, no rights.
            if (!written && QFileInfo(libraryDir).isDir() && QDir().mkpath(m_fallback)
                && writeLine(m_fallback, line.bytes)) {
                written = true;
                outcome.wroteToFallback = true;
            }
        }
        if (!written) {
            outcome.kept = true;
            break;
        }
        ++outcome.written;
        m_kept.removeFirst();
    }
    return outcome;
}

QString Writer::folderFor(const QString& libraryPath) const
{
    const QString libraryDir = QFileInfo(libraryPath).absolutePath();
    if (!QFileInfo(libraryDir).isDir())
        return {};
    const QString results = libraryDir + u'/' + ResultsFolderName;
    const QFileInfo info(results);
    if (info.exists())
        return info.isDir() && info.isWritable() ? results : m_fallback;
    // A results folder that does not exist yet can be made only when the library's folder is
    // writable. This judges by permission flags and does not try a write.
    return QFileInfo(libraryDir).isWritable() ? results : m_fallback;
}

bool Writer::writeLine(const QString& folder, const QByteArray& bytes) const
{
    // The name comes from the pupil's name, class and computer, so each pupil on each computer has
    // a file of their own.
    const QString path = folder + u'/' + fileName();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // The size before the write is where the file is cut back to on failure. For a new file that
    // also removes the head.
    const qint64 size = file.size();
    QByteArray out;
    if (size == 0)
        out = fileHead();
    else if (!endsWithLineEnd(path, size))
        out = "\r\n";
    out += bytes;
    // Success needs every byte written and the sync to succeed; a short write counts as a failure.
    if (file.write(out) == out.size() && syncToDisk(file))
        return true;
    // Nothing half-written stays behind, where the file can still be cut.
    file.resize(size);
    return false;
}

} // namespace journal
