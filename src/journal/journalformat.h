#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <type_traits>

// A journal file holds the checks of one pupil on one computer, one line per
// check, as a spreadsheet opens it with a double click where Russian is the
// language: UTF-8 with a byte-order mark, fields between ';', CR LF after
// every line, the column names on the first line. A field holding ';', '"',
// CR or LF is quoted, its quotes doubled. A text field that a spreadsheet
// would take for a formula (it begins with = + - @, a tab or a CR) gets an
// apostrophe before it, and so does one that begins with an apostrophe, so
// the reader takes exactly one off. Numbers are written as they are.
namespace journal {

// One check, as a line of the journal holds it.
struct Entry {
    QDateTime when; // local time with its offset
    QString name;
    QString klass;
    QString computer;
    QString library;  // the library's file name, without its folder
    QString molecule;
    bool passed = false;
    QString hint;     // the second line of the verdict, often empty
    int score = 0;    // after this check
    int attempts = 0;
    int mark = 0;
};

inline constexpr int FieldCount = 11;

// "зачтено" or "не зачтено".
QString verdictWord(bool passed);

// The column names, as the first line holds them.
QStringList columnNames();
// The start of a new file: the byte-order mark and the line of column names.
QByteArray fileHead();
// One whole line, CR LF included.
QByteArray lineOf(const Entry& entry);
// Any row of texts as one line (the summary is written this way); `numbers`
// marks the fields written as they are.
QByteArray lineOfFields(const QStringList& fields, const QList<bool>& numbers = {});

// The journal file's name for a pupil on a computer, "<name>, <class> —
// <computer>.csv" ("<name> — <computer>.csv" without a class), every
// character that a file name cannot hold on Windows, macOS or Linux as '_'.
QString fileNameFor(const QString& name, const QString& klass, const QString& computer);

// What a file of the folder gave.
struct ParsedFile {
    QList<Entry> entries; // in file order
    int unread = 0;       // lines skipped: cut short, a wrong number of fields, not ours
};

// Reads a file's bytes. `progress`, when given, is called now and then with
// the bytes read so far; returning false stops the reading.
template <typename Progress>
ParsedFile parseJournal(const QByteArray& bytes, Progress&& progress);
ParsedFile parseJournal(const QByteArray& bytes);

namespace detail {
ParsedFile parseJournal(const QByteArray& bytes, bool (*progress)(void*, qint64), void* context);
}

template <typename Progress>
ParsedFile parseJournal(const QByteArray& bytes, Progress&& progress)
{
    return detail::parseJournal(
        bytes, [](void* c, qint64 done) { return (*static_cast<std::remove_reference_t<Progress>*>(c))(done); },
        &progress);
}

} // namespace journal
