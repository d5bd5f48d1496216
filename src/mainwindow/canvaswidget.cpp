#include "mainwindow/canvaswidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

int shiftCode(Qt::KeyboardModifiers m)
{
    int code = 0;
    if (m & Qt::ShiftModifier)
        code |= 1;
    if (m & Qt::ControlModifier)
        code |= 2;
    if (m & Qt::AltModifier)
        code |= 4;
    return code;
}

int buttonsCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

float toTwips(qreal logical) { return static_cast<float>(logical * TwipsPerPixel); }

} // namespace

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent), m_surface(QSize(1, 1), 1.0)
{
    setObjectName(QStringLiteral("Picture1"));
    setAccessibleName(QStringLiteral("Холст"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    // Clipped first: a drawing far off the canvas must not overflow the rectangle.
    m_surface.onChanged = [this](const QRectF& r) {
        const QRectF visible = r.adjusted(-4, -4, 4, 4).intersected(QRectF(rect()));
        if (!visible.isEmpty())
            update(visible.toAlignedRect());
    };
}

int CanvasWidget::buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect r = event->rect();
    painter.fillRect(r, Qt::white);
    painter.drawImage(r, m_surface.image(), QRectF(QPointF(r.topLeft()) * m_surface.image().devicePixelRatio(),
                                                   QSizeF(r.size()) * m_surface.image().devicePixelRatio()));
}

void CanvasWidget::setCanvasSize(QSize size)
{
    resize(size);
    if (m_surface.logicalSize() != this->size())
        m_surface.resize(this->size());
}

void CanvasWidget::resizeEvent(QResizeEvent*)
{
    if (m_surface.logicalSize() != size())
        m_surface.resize(size());
}

void CanvasWidget::showEvent(QShowEvent*) { followDevicePixelRatio(); }

void CanvasWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ScreenChangeInternal)
        followDevicePixelRatio();
    QWidget::changeEvent(event);
}

void CanvasWidget::followDevicePixelRatio()
{
    const qreal ratio = devicePixelRatioF();
    if (!qFuzzyCompare(ratio, m_surface.image().devicePixelRatio()))
        m_surface.setDevicePixelRatio(ratio);
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit mouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), toTwips(p.x()), toTwips(p.y()));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit mouseMove(buttonsCode(event->buttons()), shiftCode(event->modifiers()), toTwips(p.x()), toTwips(p.y()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit mouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), toTwips(p.x()), toTwips(p.y()));
}
