#pragma once

#include "workspace/moleculeworkspace.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QtEndian>

// Water as the canvas holds it: O above two H, each bond 1000 twips long, so
// the canvas's trimmed line ends are whole numbers.
//   O (3000, 3000), H (2200, 3600), H (3800, 3600), AtomRadius 270.9.
// The picture shows twips 1650..4350 by 2445..4155: the circles and one
// radius around them, out to whole pixels. That is 180 x 114 logical pixels.
inline void makeWater(MoleculeWorkspace& ws)
{
    ws.AtomRadius = 270.9f;
    ws.AtomCount = 3;
    const float x[] = { 3000, 2200, 3800 };
    const float y[] = { 3000, 3600, 3600 };
    const char* symbol[] = { "O", "H", "H" };
    for (int i = 1; i <= 3; ++i) {
        ws.AtomX[i] = x[i - 1];
        ws.AtomY[i] = y[i - 1];
        ws.AtomSymbol[i] = QString::fromLatin1(symbol[i - 1]);
    }
    for (int h : { 2, 3 }) {
        ws.Bonds[1][h] = 1;
        ws.Bonds[h][1] = 1;
    }
}

// What a PDF file holds, as far as the tests look: its pages, the size of
// the first, and the drawing commands of its first page.
struct PdfFacts {
    int pages = 0;
    QSizeF pageSize; // points
    QByteArray content;
};

inline PdfFacts readPdf(const QByteArray& pdf)
{
    PdfFacts facts;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    auto it = page.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++facts.pages;
    }
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"));
    const auto size = box.match(QString::fromLatin1(pdf));
    if (size.hasMatch())
        facts.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    // The page's content stream is the first compressed stream after /Contents.
    static const QRegularExpression contents(QStringLiteral("/Contents\\s+(\\d+)\\s+0\\s+R"));
    const auto ref = contents.match(QString::fromLatin1(pdf));
    if (!ref.hasMatch())
        return facts;
    const qsizetype object = pdf.indexOf("\n" + ref.captured(1).toLatin1() + " 0 obj");
    const qsizetype start = pdf.indexOf("stream\n", object) + 7;
    const qsizetype end = pdf.indexOf("endstream", start);
    if (object < 0 || start < 7 || end < 0)
        return facts;
    QByteArray zlib(4, '\0');
    qToBigEndian<quint32>(1u << 20, zlib.data()); // a size hint for qUncompress
    zlib += pdf.mid(start, end - start);
    if (pdf.mid(object, start - object).contains("/FlateDecode"))
        facts.content = qUncompress(zlib);
    else
        facts.content = pdf.mid(start, end - start);
    return facts;
}

// Stroke colour operators of a PDF page, as Qt's writer spells them: "0 0 1"
// is pure blue.
inline bool strokesIn(const QByteArray& content, const char* rgb)
{
    return content.contains(QByteArray(rgb) + " SCN");
}

inline int textObjects(const QByteArray& content)
{
    return int(content.count("BT\n"));
}
