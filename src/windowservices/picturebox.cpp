#include "windowservices/picturebox.h"

#include <QPainter>

namespace {

QString twiceAsLarge(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

} // namespace

PictureBox::PictureBox(const QString& resourcePath, QWidget* parent)
    : QFrame(parent)
    , m_picture(resourcePath)
    , m_sharp(twiceAsLarge(resourcePath))
{
    // Whatever the file's name says, the 1× picture is taken at its pixel size.
    m_picture.setDevicePixelRatio(1);
}

QSize PictureBox::pictureSize() const
{
    return m_picture.size();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    if (!m_picture.isNull()) {
        QPainter painter(this);
        // Device pixels to a logical pixel where this paint lands: the
        // screen's scale, or that of an image the box is rendered into.
        const qreal scale = painter.deviceTransform().m11();
        const bool sharp = scale > 1 && !m_sharp.isNull();
        // Scaled, smoothly, only where that is neither 1 nor 2.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(contentsRect(), sharp ? m_sharp : m_picture);
    }
    // The border goes last so that the picture never covers it.
    QFrame::paintEvent(event);
}
