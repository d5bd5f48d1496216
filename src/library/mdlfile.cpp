/*
 * Splits MDL text into records at lines reading "$$$$" and tells the program's own libraries apart
 * by their first line. lineAt gives each line without its LF or a CR before it, and list walks the
 * text line by line with it. Whenever a separator or the end of the text is reached, list records
 * the span since the last separator, skipping blank spans such as the empty tail after a final
 * "$$$$".
 */
#include "library/mdlfile.h"

#include "library/molformat.h"
#include "library/recordlayout.h"

namespace mdlfile {

namespace {

// The line from `from` to before its end, and where the next line starts.
std::pair<QByteArrayView, qsizetype> lineAt(const QByteArray& text, qsizetype from)
{
    // Without an LF the line runs to the text's end, and next becomes text.size(), which ends the
    // walk in list.
    qsizetype end = text.indexOf('\n', from);
    const qsizetype next = end < 0 ? text.size() : end + 1;
    if (end < 0)
        end = text.size();
    qsizetype stop = end;
    if (stop > from && text[stop - 1] == '\r')
        --stop;
    return { QByteArrayView(text.constData() + from, stop - from), next };
}

bool isBlank(QByteArrayView bytes)
{
    for (char c : bytes)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

} // namespace

Listing list(const QByteArray& text)
{
    Listing listing;
    qsizetype start = 0;
    qsizetype pos = 0;
    // Only a non-blank span becomes a record, so the N in an untitled record's name counts kept
    // records only: an untitled third kept record gets 3.
    auto close = [&](qsizetype end) {
        const QByteArrayView body(text.constData() + start, end - start);
        if (!isBlank(body)) {
            listing.records.emplace_back(start, end - start);
            const QString title = QString::fromUtf8(lineAt(text, start).first).trimmed();
            listing.titles << (title.isEmpty()
                    ? QStringLiteral("Без названия %1").arg(listing.records.size())
                    : title);
        }
    };
    while (pos < text.size()) {
        const auto [line, next] = lineAt(text, pos);
        // Trimmed, so a separator with surrounding spaces still ends a record.
        if (line.trimmed() == QByteArrayView("$$$$")) {
            close(pos);
            start = next;
        }
        pos = next;
    }
    close(text.size());
    return listing;
}

bool isOurLibrary(QByteArrayView text)
{
    const QByteArray header = molformat::headerLine().trimmed();
    // The header must be followed by a line end or the text's end, so a first line that merely
    // begins with the header does not count.
    return text.startsWith(header)
        && (text.size() == header.size() || text[header.size()] == '\r' || text[header.size()] == '\n');
}

double angstromsPerTwip(double radius)
{
    // A radius of zero or less gives 0 rather than dividing by it.
    return radius > 0.0 ? 1.5 / (recordlayout::PreferredBond * radius) : 0.0;
}

} // namespace mdlfile
