/*
 * Turns the widget's mouse and touch-screen input into three signals that carry a button code, a
 * modifier code and a position in twips, and paints the widget from its image surface. The surface
 * reports each changed area through onChanged, and the widget repaints only that area, clipped to
 * itself. Size changes and device pixel ratio changes are passed back to the surface on resize, on
 * show and on a screen change. In a touch sequence one finger id plays the left button from its
 * press until it is released or the sequence is cancelled.
 */
#include "mainwindow/canvaswidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

namespace {

// Modifier bits are Shift 1, Control 2 and Alt 4, and a mix is their sum, so Shift with Alt gives
// 5.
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

// Uses the same bits for the whole set of held buttons, as moves report it; left and middle held
// together give 5.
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

// Scales logical pixels by TwipsPerPixel; at 15 to a pixel, 10.5 pixels become 157.5 twips.
float toTwips(qreal logical) { return static_cast<float>(logical * TwipsPerPixel); }

} // namespace

// The surface starts at 1 by 1 with ratio 1; its real size comes through setCanvasSize or
// resizeEvent, and its ratio comes at show.
CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent), m_surface(QSize(1, 1), 1.0)
{
    setObjectName(QStringLiteral("Picture1"));
    setAccessibleName(QStringLiteral("Холст"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setCursor(Qt::ArrowCursor);
    // Clipped first: a drawing far off the canvas must not overflow the rectangle.
    m_surface.onChanged = [this](const QRectF& r) {
        // The area is grown by 4 pixels on each side, so antialiased edges just outside the
        // reported rectangle are repainted as well.
        const QRectF visible = r.adjusted(-4, -4, 4, 4).intersected(QRectF(rect()));
        if (!visible.isEmpty())
            update(visible.toAlignedRect());
    };
}

// Maps the single button that changed; any other button gives 0, and its press and release are
// still emitted with 0.
int CanvasWidget::buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// With WA_OpaquePaintEvent Qt paints no background, so white covers whatever the image leaves
// bare. The source rectangle is scaled by the image's ratio: at ratio 2, a 10 by 10 exposed area
// reads 20 by 20 image pixels.
void CanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect r = event->rect();
    painter.fillRect(r, Qt::white);
    painter.drawImage(r, m_surface.image(), QRectF(QPointF(r.topLeft()) * m_surface.image().devicePixelRatio(),
                                                   QSizeF(r.size()) * m_surface.image().devicePixelRatio()));
}

// The size is read back after resize(), because the widget may not take the exact size asked for.
void CanvasWidget::setCanvasSize(QSize size)
{
    resize(size);
    if (m_surface.logicalSize() != this->size())
        m_surface.resize(this->size());
}

void CanvasWidget::resizeEvent(QResizeEvent*)
{
    // Skipped when setCanvasSize has already brought the surface to this size.
    if (m_surface.logicalSize() != size())
        m_surface.resize(size());
}

void CanvasWidget::showEvent(QShowEvent*) { followDevicePixelRatio(); }

void CanvasWidget::changeEvent(QEvent* event)
{
    // Qt sends this event when the widget moves to another screen, whose pixel ratio may differ.
    if (event->type() == QEvent::ScreenChangeInternal)
        followDevicePixelRatio();
    QWidget::changeEvent(event);
}

void CanvasWidget::followDevicePixelRatio()
{
    const qreal ratio = devicePixelRatioF();
    // A fuzzy compare avoids rebuilding the surface over tiny floating-point differences.
    if (!qFuzzyCompare(ratio, m_surface.image().devicePixelRatio()))
        m_surface.setDevicePixelRatio(ratio);
}

bool CanvasWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touchEvent = static_cast<QTouchEvent*>(event);
        // A touchpad's points are not places on the canvas; its pointer comes as mouse events.
        if (touchEvent->device()->type() != QInputDevice::DeviceType::TouchScreen)
            return QWidget::event(event);
        // The event is accepted in touch(); a widget has to accept TouchBegin to get the updates
        // and the end of that sequence.
        touch(touchEvent);
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

void CanvasWidget::touch(QTouchEvent* event)
{
    event->accept();
    const int shift = shiftCode(event->modifiers());
    // A cancel ends a held finger with a mouseUp at its last known place, so no press is left
    // without a release.
    if (event->type() == QEvent::TouchCancel) {
        if (m_finger >= 0) {
            m_finger = -1;
            emit mouseUp(1, shift, toTwips(m_fingerAt.x()), toTwips(m_fingerAt.y()));
        }
        return;
    }
    // The first finger down is the button until it lifts; others are ignored.
    // Every sequence starts afresh: a menu opened meanwhile may have taken the
    // last one's end.
    if (event->type() == QEvent::TouchBegin)
        m_finger = -1;
    // A Stationary point, or a point whose id is not the held finger, emits nothing.
    for (const QEventPoint& point : event->points()) {
        const QPointF p = point.position();
        if (m_finger < 0 && point.state() == QEventPoint::Pressed) {
            m_finger = point.id();
            m_fingerAt = p;
            emit mouseDown(1, shift, toTwips(p.x()), toTwips(p.y()));
        } else if (point.id() == m_finger && point.state() == QEventPoint::Updated) {
            m_fingerAt = p;
            emit mouseMove(1, shift, toTwips(p.x()), toTwips(p.y()));
        } else if (point.id() == m_finger && point.state() == QEventPoint::Released) {
            m_finger = -1;
            emit mouseUp(1, shift, toTwips(p.x()), toTwips(p.y()));
        }
    }
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit mouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), toTwips(p.x()), toTwips(p.y()));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    // Mouse tracking is on, so moves arrive with no button held too, and then carry button code 0.
    emit mouseMove(buttonsCode(event->buttons()), shiftCode(event->modifiers()), toTwips(p.x()), toTwips(p.y()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit mouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), toTwips(p.x()), toTwips(p.y()));
}
