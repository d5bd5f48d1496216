/*
 * The canvas font sized for the device, with its families chosen once per run.
 */
#include "workspace/canvasfont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

QFont pictureFont(double dotsPerInch)
{
    // The fonts installed do not change while the program runs.
    static const QStringList families = [] {
        const QString canvas = QFontInfo(canvasFont()).family();
        if (QFontDatabase::isSmoothlyScalable(canvas))
            return QStringList { canvas };
        // Qt tries the families in this order and uses the next when one is missing.
        return QStringList { QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
            QStringLiteral("DejaVu Sans") };
    }();
    QFont font = canvasFont(dotsPerInch);
    font.setFamilies(families);
    return font;
}
