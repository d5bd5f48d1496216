#include "windowservices/iconfactory.h"

#include <QFile>

QString iconResourcePath(IconName name)
{
    switch (name) {
    case IconName::Beaker: return QStringLiteral(":/icons/beaker.svg");
    case IconName::BookPen: return QStringLiteral(":/icons/book-pen.svg");
    case IconName::PageEraser: return QStringLiteral(":/icons/page-eraser.svg");
    case IconName::FolderDocument: return QStringLiteral(":/icons/folder-document.svg");
    case IconName::Tiger: return QStringLiteral(":/icons/tiger.svg");
    case IconName::Tick: return QStringLiteral(":/icons/tick.svg");
    case IconName::PencilNotepad: return QStringLiteral(":/icons/pencil-notepad.svg");
    case IconName::DoorArrow: return QStringLiteral(":/icons/door-arrow.svg");
    case IconName::Flask: return QStringLiteral(":/icons/flask.svg");
    case IconName::PaperSheet: return QStringLiteral(":/icons/paper-sheet.svg");
    }
    return QString();
}

QIcon programIcon(IconName name)
{
    const QString path = iconResourcePath(name);
    // A picture missing from the build leaves the button plain, never broken.
    if (!QFile::exists(path))
        return QIcon();
    return QIcon(path);
}
