/*
 * Writes and reads the journal's line format. Writing goes field by field through fieldBytes,
 * which guards text fields and quotes those holding separators; reading is one byte scanner that
 * splits records, accepts a file only when its first line equals columnNames(), and turns each
 * later line into an Entry through entryOf, counting the lines it cannot use.
 */
#include "journal/journalformat.h"

#include <cstring>
#include <optional>

namespace journal {

namespace {

const char Bom[] = "\xEF\xBB\xBF";

// Fields written as numbers: the score, the checks and the mark.
bool isNumberField(int index) { return index >= 8; }

bool looksLikeFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    // The apostrophe is listed so a text that already begins with one gets a second, and textOf's
    // single removal restores it: 'x is written ''x and read back as 'x.
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r' || c == u'\'';
}

QByteArray fieldBytes(const QString& text, bool number)
{
    // Number fields skip the guard, so a score of -3 is written as -3 and numberOf reads it back.
    const QString safe = (!number && looksLikeFormula(text)) ? QStringLiteral("'") + text : text;
    QByteArray bytes = safe.toUtf8();
    // Quoting follows the guard and doubles inner quotes: a"b is written "a""b".
    if (bytes.contains(';') || bytes.contains('"') || bytes.contains('\r') || bytes.contains('\n')) {
        bytes.replace("\"", "\"\"");
        bytes.prepend('"');
        bytes.append('"');
    }
    return bytes;
}

QString textOf(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(u'\''))
        text.remove(0, 1);
    return text;
}

std::optional<int> numberOf(const QByteArray& bytes)
{
    bool ok = false;
    const int value = bytes.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// The writer's own form, "2026-03-02T10:15:30+03:00", read without Qt's
// general parser, which is slow for a file of a million lines; any other
// form goes to that parser.
QDateTime timeOf(const QByteArray& t)
{
    // Gives -1 at the first non-digit; every index is in range because the length of 25 is checked
    // first.
    auto digits = [&t](int at, int count) {
        int v = 0;
        for (int i = at; i < at + count; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    if (t.size() == 25 && t[4] == '-' && t[7] == '-' && t[10] == 'T' && t[13] == ':' && t[16] == ':'
        && (t[19] == '+' || t[19] == '-') && t[22] == ':') {
        const int y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2);
        const int h = digits(11, 2), mi = digits(14, 2), s = digits(17, 2);
        const int oh = digits(20, 2), om = digits(23, 2);
        const QDate date(y, mo, d);
        const QTime time(h, mi, s);
        // Year and offset are tested for -1 here, as a year of -1 still makes a valid QDate and
        // the offset goes into no type that checks it. Example: +03:00 gives 10800 seconds.
        if (y >= 0 && oh >= 0 && om >= 0 && date.isValid() && time.isValid() && oh < 24 && om < 60) {
            const int offset = (t[19] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
            return QDateTime(date, time, Qt::OffsetFromUTC, offset);
        }
        return {};
    }
    return QDateTime::fromString(QString::fromLatin1(t), Qt::ISODate);
}

std::optional<Entry> entryOf(const QList<QByteArray>& f)
{
    if (f.size() != FieldCount)
        return std::nullopt;
    Entry e;
    e.when = timeOf(f[0]);
    if (!e.when.isValid())
        return std::nullopt;
    e.name = textOf(f[1]);
    e.klass = textOf(f[2]);
    e.computer = textOf(f[3]);
    e.library = textOf(f[4]);
    e.molecule = textOf(f[5]);
    // The verdict is compared raw, without textOf, and must equal one of verdictWord's two words;
    // any other text rejects the line rather than counting as a fail.
    const QString verdict = QString::fromUtf8(f[6]);
    if (verdict == verdictWord(true))
        e.passed = true;
    else if (verdict != verdictWord(false))
        return std::nullopt;
    e.hint = textOf(f[7]);
    const auto score = numberOf(f[8]);
    const auto attempts = numberOf(f[9]);
    const auto mark = numberOf(f[10]);
    // An empty name rejects the line; the other text fields may be empty.
    if (!score || !attempts || !mark || e.name.isEmpty())
        return std::nullopt;
    e.score = *score;
    e.attempts = *attempts;
    e.mark = *mark;
    return e;
}

} // namespace

QString verdictWord(bool passed) { return passed ? QStringLiteral("зачтено") : QStringLiteral("не зачтено"); }

QStringList columnNames()
{
    return {QStringLiteral("Дата и время"), QStringLiteral("Ученик"), QStringLiteral("Класс"),
        QStringLiteral("Компьютер"), QStringLiteral("Библиотека"), QStringLiteral("Молекула"),
        QStringLiteral("Итог"), QStringLiteral("Подсказка"), QStringLiteral("Баллы"), QStringLiteral("Проверок"),
        QStringLiteral("Оценка")};
}

QByteArray fileHead() { return QByteArray(Bom) + lineOfFields(columnNames()); }

QByteArray lineOfFields(const QStringList& fields, const QList<bool>& numbers)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ';';
        // value(i, false) treats missing flags as text, so an empty list, as fileHead passes,
        // writes every field as text.
        line += fieldBytes(fields[i], numbers.value(i, false));
    }
    line += "\r\n";
    return line;
}

QByteArray lineOf(const Entry& e)
{
    // timeOf reads this back, through its fast path when the text has the 25-character offset
    // shape and through Qt's parser otherwise.
    const QStringList fields{e.when.toString(Qt::ISODate), e.name, e.klass, e.computer, e.library, e.molecule,
        verdictWord(e.passed), e.hint, QString::number(e.score), QString::number(e.attempts),
        QString::number(e.mark)};
    QList<bool> numbers;
    for (int i = 0; i < FieldCount; ++i)
        numbers.append(isNumberField(i));
    return lineOfFields(fields, numbers);
}

QString fileNameFor(const QString& name, const QString& klass, const QString& computer)
{
    // Example: "Pupil", "7A" and "PC1" give "Pupil, 7A — PC1" before characters are replaced.
    QString base = klass.isEmpty() ? name : name + QStringLiteral(", ") + klass;
    base += QStringLiteral(" — ") + computer;
    for (QChar& c : base) {
        // Each character below code 32 and each of the nine listed characters becomes '_', so a
        // class "7/A" gives "7_A".
        if (c.unicode() < 32 || QStringLiteral("<>:\"/\\|?*").contains(c))
            c = u'_';
    }
    // Windows drops dots and blanks at a name's end; ".csv" follows, but a
    // name made only of them is no name.
    if (base.startsWith(u'.'))
        base[0] = u'_';
    return base + QStringLiteral(".csv");
}

ParsedFile parseJournal(const QByteArray& bytes)
{
    return detail::parseJournal(bytes, nullptr, nullptr);
}

namespace detail {

ParsedFile parseJournal(const QByteArray& bytes, bool (*progress)(void*, qint64), void* context)
{
    ParsedFile result;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype pos = bytes.startsWith(Bom) ? 3 : 0;

    QList<QByteArray> fields;
    QByteArray field;
    bool first = true;
    bool ours = false;
    const QStringList header = columnNames();
    // Reports come at record starts, at least 1 << 20 bytes apart, the first at the starting
    // position, so a small file reports once before the closing report.
    qsizetype nextReport = 0;

    while (pos < size) {
        if (progress && pos >= nextReport) {
            if (!progress(context, pos))
                return result;
            nextReport = pos + (1 << 20);
        }
        // One record: fields up to a line end outside quotes.
        fields.clear();
        bool bad = false;
        bool ended = false;
        while (pos < size && !ended) {
            field.clear();
            // A quoted field: memchr finds each quote; a doubled one adds a single quote and
            // scanning goes on, a lone one closes the field.
            if (data[pos] == '"') {
                ++pos;
                bool closed = false;
                while (pos < size) {
                    const char* quote = static_cast<const char*>(memchr(data + pos, '"', size_t(size - pos)));
                    // No closing quote: the rest of the data joins the field and the record is
                    // bad.
                    if (!quote) {
                        field.append(data + pos, size - pos);
                        pos = size;
                        break;
                    }
                    field.append(data + pos, quote - (data + pos));
                    pos = quote - data + 1;
                    if (pos < size && data[pos] == '"') {
                        field.append('"');
                        ++pos;
                        continue;
                    }
                    closed = true;
                    break;
                }
                if (!closed)
                    bad = true;
            }
            // Up to the next separator or line end; a quote here is damage.
            const qsizetype start = pos;
            while (pos < size && data[pos] != ';' && data[pos] != '\r' && data[pos] != '\n')
                ++pos;
            if (pos > start) {
                const QByteArray rest(data + start, pos - start);
                // Text after a closing quote is damage; the last test catches it after an empty
                // quoted field, as in ""x, where field is still empty.
                if (rest.contains('"') || !field.isEmpty() || (start > 0 && data[start - 1] == '"'))
                    bad = true;
                field += rest;
            }
            fields.append(field);
            if (pos >= size)
                break;
            if (data[pos] == ';') {
                ++pos;
                continue;
            }
            if (data[pos] == '\r')
                ++pos;
            if (pos < size && data[pos] == '\n') {
                ++pos;
                ended = true;
            } else {
                bad = true; // a CR alone
                ended = true;
            }
        }
        // A line without its line end was cut short.
        if (!ended)
            bad = true;
        // An empty line, such as a bare CR LF, gives one empty field and is skipped without being
        // counted.
        const bool blank = fields.size() == 1 && fields.front().isEmpty() && !bad;
        // Only the first record decides whether the file is ours: it must be undamaged and equal
        // columnNames() field for field. Otherwise every later line counts as unread; a blank
        // first line is not counted itself but still leaves ours false.
        if (first) {
            first = false;
            QStringList names;
            for (const QByteArray& f : std::as_const(fields))
                names.append(QString::fromUtf8(f));
            ours = !bad && names == header;
            if (!ours && !blank)
                ++result.unread;
            continue;
        }
        if (blank)
            continue;
        std::optional<Entry> entry;
        if (ours && !bad)
            entry = entryOf(fields);
        if (entry)
            result.entries.append(std::move(*entry));
        else
            ++result.unread;
    }
    if (progress)
        progress(context, size);
    return result;
}

} // namespace detail

} // namespace journal
