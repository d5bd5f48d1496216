#pragma once

#include <QFont>
#include <QStringList>

// Tahoma at the given size. Where it is missing, a condensed sans stands in:
// the common wide substitutes push these windows' texts past their labels.
inline QFont tahomaFont(qreal points, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setFamilies({ QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed") });
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
