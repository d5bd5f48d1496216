#include "infowindows/portraitbox.h"

#include <QPainter>

PortraitBox::PortraitBox(const QString& resourcePath, QWidget* parent)
    : QFrame(parent)
    , m_renderer(resourcePath)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void PortraitBox::paintEvent(QPaintEvent* event)
{
    if (m_renderer.isValid()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_renderer.render(&painter, QRectF(contentsRect()));
    }
    // The border goes last so that the picture never covers it.
    QFrame::paintEvent(event);
}
