#pragma once

#include "journal/journalformat.h"
#include "journal/journalwriter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The journals of a folder read into one model: every check of every file,
// and the summary of them, one row per pupil (a name and a class, whatever
// computers the pupil used), one column per molecule.
namespace journal {

// The results folder a teacher means by choosing `chosen`: a library file's
// «Результаты» beside it, a journal's own folder, or a folder itself (its
// «Результаты» when it has one).
QString resultsFolderOf(const QString& chosen);

struct UnreadFile {
    QString file; // the file's name, without its folder
    int lines = 0;
};

struct Book {
    QList<Entry> checks;       // in time order; equal times keep the files' order
    QList<UnreadFile> unread;  // files with lines that could not be read
    int files = 0;             // journal files read
};

// Reads every *.csv of the folder. `progress` (may be empty) is called now
// and then with the bytes read and the bytes in all; returning false stops
// the reading, and what was read so far is returned.
Book readFolder(const QString& folder, const std::function<bool(qint64, qint64)>& progress = {});

// The mark of a number of passed and failed checks, as the grade window
// gives it: the average of 5 for each pass and 2 for each fail, to the
// nearest whole, halves to even; 0 without a check.
int markOf(int passed, int failed);

struct SummaryCell {
    int checks = 0;   // checks of the molecule up to its first pass, or all of them
    int passedAt = 0; // the number of the check that passed first; 0 for none
};
// "✓" passed at the first check, "✓ 3" at the third, "✗ 2" two checks and
// no pass, "" never checked.
QString cellText(const SummaryCell& cell);

struct SummaryRow {
    QString name;
    QString klass;
    QList<SummaryCell> cells; // one per molecule of the summary
    int checks = 0;
    int points = 0;
    int mark = 0;
};

struct Summary {
    QStringList molecules;  // in the order they were first checked
    QList<SummaryRow> rows; // by class, then by name
    int checks = 0;
};

Summary summarize(const QList<Entry>& checks);

// The summary as a table of texts, its first row the column names.
QList<QStringList> summaryTable(const Summary& summary);
// The summary as a file of the journal's format.
QByteArray summaryFile(const Summary& summary);

} // namespace journal
