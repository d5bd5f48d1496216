#pragma once

#include "journal/journalformat.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Appends the checks of one pupil to a journal file in the folder
// «Результаты» beside the library the exercise came from. Each line is
// written whole with one write and flushed to the disk before append()
// returns, so a power cut loses at most the line being written. A line that
// cannot be written stays in memory, and every later append() (and retry())
// writes the kept lines first, in their order.
namespace journal {

inline const QString ResultsFolderName = QStringLiteral("Результаты");

// The computer's name as the journal gives it: the environment variable
// MOL_JOURNAL_COMPUTER when set (tests run many "computers" on one machine),
// the host name otherwise.
QString computerName();

// The program's own results folder on this computer, used when the one
// beside the library cannot be written.
QString fallbackFolder();

class Writer {
public:
    // `fallback` is the folder used when the library's own cannot be written.
    Writer(QString name, QString klass, QString computer, QString fallback);

    struct Outcome {
        int written = 0;           // lines written by this call, kept ones included
        bool wroteToFallback = false; // some line went to the fallback folder
        bool kept = false;         // some line stays in memory
    };

    // Writes the check done on a molecule of the library at `libraryPath`.
    // The entry's name, class and computer are the writer's.
    Outcome append(const QString& libraryPath, Entry entry);
    // Tries the kept lines once more.
    Outcome retry();
    int keptLines() const { return int(m_kept.size()); }

    // Where the line for a library goes now: its results folder, or the
    // fallback when that cannot be made or written; empty when the library's
    // own folder is gone (a share lost).
    QString folderFor(const QString& libraryPath) const;
    QString fileName() const { return fileNameFor(m_name, m_klass, m_computer); }

private:
    struct Line {
        QString libraryPath;
        QByteArray bytes;
    };
    Outcome writeKept();
    bool writeLine(const QString& folder, const QByteArray& bytes) const;

    QString m_name;
    QString m_klass;
    QString m_computer;
    QString m_fallback;
    QList<Line> m_kept;
};

} // namespace journal
