#include "windowservices/iconfactory.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>

#include <array>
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
// a hundred pictures, would be read before the role window could show. The
// files for twice the scale are read only when that scale is asked for, and
// the sizes the icon offers are those of scale 1: a window icon is made of
// every size offered, each drawn at the screen's scale.
class IconOnDemand : public QIconEngine {
public:
    IconOnDemand(QStringList single, QStringList twice) : m_files { std::move(single), std::move(twice) } { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const bool scaled = painter->device() && painter->device()->devicePixelRatio() > 1.0;
        icon(scaled ? Both : Single).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon(Single).pixmap(size, 1.0, mode, state);
    }
    // Asked with the size in device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon(scale > 1.0 ? Both : Single).pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon(Single).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon(Single).availableSizes(mode, state);
    }
    bool isNull() override { return m_files[0].isEmpty() && m_files[1].isEmpty(); }
    QString key() const override { return QStringLiteral("IconOnDemand"); }
    QIconEngine* clone() const override { return new IconOnDemand(m_files[0], m_files[1]); }

private:
    enum Scales { Single, Both };

    const QIcon& icon(Scales scales)
    {
        std::optional<QIcon>& icon = m_icons[scales];
        if (!icon) {
            icon.emplace();
            for (int k = 0; k <= int(scales); ++k)
                for (const QString& file : std::as_const(m_files[k]))
                    icon->addFile(file);
        }
        return *icon;
    }

    std::array<QStringList, 2> m_files; // scale 1, scale 2
    std::array<std::optional<QIcon>, 2> m_icons; // of scale 1, of both
};

} // namespace

QIcon programIcon(IconName name)
{
    QString base = iconResourcePath(name);
    base.chop(4); // ".png"
    QStringList single, twice;
    // A picture missing from the build leaves the button plain, never broken.
    // Each file is added by name: the icon itself would look for a 2× file
    // only on a screen of that scale at start-up, and a window may move.
    for (const QString& size : {QString(), QStringLiteral("-16"), QStringLiteral("-24"), QStringLiteral("-32"),
                                QStringLiteral("-48"), QStringLiteral("-64")}) {
        if (const QString file = base + size + QStringLiteral(".png"); QFile::exists(file))
            single.append(file);
        if (const QString file = base + size + QStringLiteral("@2x.png"); QFile::exists(file))
            twice.append(file);
    }
    if (single.isEmpty() && twice.isEmpty())
        return QIcon();
    return QIcon(new IconOnDemand(single, twice));
}
