/*
 * Reads a folder of journal files into one time-ordered list of checks and condenses it into a
 * per-pupil summary, rendered as a table of texts or as a journal-format file. readFolder parses
 * each .csv with parseJournal and turns per-file byte counts into folder-wide progress; summarize
 * numbers molecules and pupils as they first appear.
 */
#include "journal/journalbook.h"

#include "workspace/numeric.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace journal {

QString resultsFolderOf(const QString& chosen)
{
    const QFileInfo info(chosen);
    // A folder holding the results folder gives that inner folder, otherwise the folder itself.
    if (info.isDir()) {
        const QString inner = info.absoluteFilePath() + u'/' + ResultsFolderName;
        return QFileInfo(inner).isDir() ? inner : info.absoluteFilePath();
    }
    // A journal chosen stands for its own folder.
    if (info.suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0)
        return info.absolutePath();
    // Any other file gives the results folder beside it, whether or not that folder exists.
    return info.absolutePath() + u'/' + ResultsFolderName;
}

Book readFolder(const QString& folder, const std::function<bool(qint64, qint64)>& progress)
{
    Book book;
    // Not a name filter: that matches through QRegularExpression, whose
    // thread_local JIT stack MinGW destroys after freeing it when this
    // reading thread ends; the crash there leaves a lock held, and the
    // program's exit then waits on it for ever.
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    files.removeIf([](const QFileInfo& f) {
        return !f.fileName().endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    });
    // The total comes from the listed sizes before reading starts, so the callback knows the whole
    // at its first call.
    qint64 total = 0;
    for (const QFileInfo& f : files)
        total += f.size();
    qint64 before = 0;
    bool stopped = false;
    for (const QFileInfo& f : files) {
        if (stopped)
            break;
        QFile file(f.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // The parser counts bytes within one file; adding before makes the count folder-wide. A
        // false answer sets stopped, so no further file is opened, yet the current file's entries
        // so far are kept.
        auto report = [&](qint64 done) {
            if (progress && !progress(before + done, total)) {
                stopped = true;
                return false;
            }
            return true;
        };
        ParsedFile parsed = parseJournal(bytes, report);
        before += bytes.size();
        ++book.files;
        book.checks.append(std::move(parsed.entries));
        if (parsed.unread > 0)
            book.unread.append(UnreadFile{f.fileName(), parsed.unread});
    }
    // Each time read once, not at every comparison.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(size_t(book.checks.size()));
    for (qsizetype i = 0; i < book.checks.size(); ++i)
        order.emplace_back(book.checks[i].when.toMSecsSinceEpoch(), i);
    // Stable, so checks at the same millisecond stay in file order, and files come in name order
    // from the listing.
    std::stable_sort(order.begin(), order.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Entry> sorted;
    sorted.reserve(book.checks.size());
    for (const auto& o : order)
        sorted.append(std::move(book.checks[o.second]));
    book.checks = std::move(sorted);
    return book;
}

int markOf(int passed, int failed)
{
    if (passed + failed == 0)
        return 0;
    // The qint64 products keep the weighted sum from overflowing. Example: 3 passes and 1 fail
    // give 17 / 4 = 4.25, so 4; 1 pass and 1 fail give 3.5, a tie left to numeric::roundHalfEven.
    return int(numeric::roundHalfEven(double(5 * qint64(passed) + 2 * qint64(failed)) / double(passed + failed)));
}

QString cellText(const SummaryCell& cell)
{
    if (cell.passedAt == 1)
        return QStringLiteral("✓");
    if (cell.passedAt > 1)
        return QStringLiteral("✓ ") + QString::number(cell.passedAt);
    if (cell.checks > 0)
        return QStringLiteral("✗ ") + QString::number(cell.checks);
    return {};
}

Summary summarize(const QList<Entry>& checks)
{
    Summary s;
    // Each hash maps a key to its index in first-seen order; rows are keyed by name and class
    // together, so one pupil's computers merge.
    QHash<QString, int> moleculeIndex;
    QHash<QPair<QString, QString>, int> rowIndex;
    // Pass and fail tallies for markOf, indexed like s.rows before the sort.
    struct Count {
        int passed = 0;
        int failed = 0;
    };
    QList<Count> counts;
    for (const Entry& e : checks) {
        auto m = moleculeIndex.constFind(e.molecule);
        if (m == moleculeIndex.constEnd()) {
            m = moleculeIndex.insert(e.molecule, int(s.molecules.size()));
            s.molecules.append(e.molecule);
        }
        const QPair<QString, QString> pupil(e.name, e.klass);
        auto r = rowIndex.constFind(pupil);
        if (r == rowIndex.constEnd()) {
            r = rowIndex.insert(pupil, int(s.rows.size()));
            s.rows.append(SummaryRow{e.name, e.klass, {}, 0, 0, 0});
            counts.append(Count{});
        }
        SummaryRow& row = s.rows[*r];
        // Cells grow only as far as the molecules this row has met; the loop after the scan pads
        // each row to the full count.
        if (row.cells.size() <= *m)
            row.cells.resize(*m + 1);
        SummaryCell& cell = row.cells[*m];
        // A passed cell stops counting, though later checks still add to the row totals. Example:
        // fail, fail, pass, fail gives checks 3 and passedAt 3.
        if (cell.passedAt == 0) {
            ++cell.checks;
            if (e.passed)
                cell.passedAt = cell.checks;
        }
        ++row.checks;
        row.points += e.passed ? 1 : -1;
        (e.passed ? counts[*r].passed : counts[*r].failed) += 1;
        ++s.checks;
    }
    for (qsizetype i = 0; i < s.rows.size(); ++i) {
        s.rows[i].cells.resize(s.molecules.size());
        s.rows[i].mark = markOf(counts[i].passed, counts[i].failed);
    }
    // The sort comes after the marks, because counts follows the unsorted row order.
    std::stable_sort(s.rows.begin(), s.rows.end(), [](const SummaryRow& a, const SummaryRow& b) {
        const int byClass = QString::localeAwareCompare(a.klass, b.klass);
        if (byClass != 0)
            return byClass < 0;
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return s;
}

QList<QStringList> summaryTable(const Summary& s)
{
    QList<QStringList> table;
    QStringList head{QStringLiteral("Ученик"), QStringLiteral("Класс")};
    head += s.molecules;
    head += {QStringLiteral("Проверок"), QStringLiteral("Баллы"), QStringLiteral("Оценка")};
    table.append(head);
    for (const SummaryRow& row : s.rows) {
        QStringList line{row.name, row.klass};
        // summarize pads every row to the molecule count, so each line has as many fields as the
        // head.
        for (const SummaryCell& cell : row.cells)
            line.append(cellText(cell));
        line += {QString::number(row.checks), QString::number(row.points), QString::number(row.mark)};
        table.append(line);
    }
    return table;
}

QByteArray summaryFile(const Summary& s)
{
    const QList<QStringList> table = summaryTable(s);
    QByteArray bytes("\xEF\xBB\xBF");
    for (qsizetype i = 0; i < table.size(); ++i) {
        // Only the three closing fields of data rows are numbers, free of the formula guard; the
        // head is all text. Example: with 2 molecules a line has 7 fields and k runs 4 to 6.
        QList<bool> numbers(table[i].size(), false);
        if (i > 0)
            for (qsizetype k = table[i].size() - 3; k < table[i].size(); ++k)
                numbers[k] = true;
        bytes += lineOfFields(table[i], numbers);
    }
    return bytes;
}

} // namespace journal
