#include "windowservices/iconfactory.h"

#include <QFile>

QString iconResourcePath(IconName name)
{
    switch (name) {
    case IconName::Beaker: return QStringLiteral(":/icons/beaker.png");
    case IconName::BookPen: return QStringLiteral(":/icons/book-pen.png");
    case IconName::PageEraser: return QStringLiteral(":/icons/page-eraser.png");
    case IconName::FolderDocument: return QStringLiteral(":/icons/folder-document.png");
    case IconName::Tiger: return QStringLiteral(":/icons/tiger.png");
    case IconName::Tick: return QStringLiteral(":/icons/tick.png");
    case IconName::PencilNotepad: return QStringLiteral(":/icons/pencil-notepad.png");
    case IconName::DoorArrow: return QStringLiteral(":/icons/door-arrow.png");
    case IconName::Flask: return QStringLiteral(":/icons/flask.png");
    case IconName::PaperSheet: return QStringLiteral(":/icons/paper-sheet.png");
    }
    return QString();
}

QIcon programIcon(IconName name)
{
    QString base = iconResourcePath(name);
    base.chop(4); // ".png"
    QIcon icon;
    // A picture missing from the build leaves the button plain, never broken.
    // Each file is added by name: the icon itself would look for a 2× file
    // only on a screen of that scale at start-up, and a window may move.
    for (const QString& size : {QString(), QStringLiteral("-16"), QStringLiteral("-24"), QStringLiteral("-32"),
                                QStringLiteral("-48"), QStringLiteral("-64")}) {
        for (const QString& scale : {QString(), QStringLiteral("@2x")}) {
            const QString file = base + size + scale + QStringLiteral(".png");
            if (QFile::exists(file))
                icon.addFile(file);
        }
    }
    return icon;
}
