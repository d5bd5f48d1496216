#include "windowservices/iconfactory.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>

#include <optional>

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

namespace {

// Holds an icon's file names and reads its pictures at the first time it is
// drawn: Qt reads every file as it is added, and the main window's icons,
// a hundred pictures, would be read before the role window could show.
class IconOnDemand : public QIconEngine {
public:
    explicit IconOnDemand(QStringList files) : m_files(std::move(files)) { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    // Asked with the size in device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return m_files.isEmpty(); }
    QString key() const override { return QStringLiteral("IconOnDemand"); }
    QIconEngine* clone() const override { return new IconOnDemand(m_files); }

private:
    const QIcon& icon()
    {
        if (!m_icon) {
            m_icon.emplace();
            for (const QString& file : std::as_const(m_files))
                m_icon->addFile(file);
        }
        return *m_icon;
    }

    QStringList m_files;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon programIcon(IconName name)
{
    QString base = iconResourcePath(name);
    base.chop(4); // ".png"
    QStringList files;
    // A picture missing from the build leaves the button plain, never broken.
    // Each file is added by name: the icon itself would look for a 2× file
    // only on a screen of that scale at start-up, and a window may move.
    for (const QString& size : {QString(), QStringLiteral("-16"), QStringLiteral("-24"), QStringLiteral("-32"),
                                QStringLiteral("-48"), QStringLiteral("-64")}) {
        for (const QString& scale : {QString(), QStringLiteral("@2x")}) {
            const QString file = base + size + scale + QStringLiteral(".png");
            if (QFile::exists(file))
                files.append(file);
        }
    }
    return files.isEmpty() ? QIcon() : QIcon(new IconOnDemand(files));
}
