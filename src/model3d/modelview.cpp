/*
 * A widget that holds a molecule, a view state (rotation and zoom) and view options, and paints
 * them with paintModel whenever it updates. Mouse, wheel, key and touch input all end in turn,
 * zoomBy, resetView or clickAt; each change calls update, and marking always goes through
 * setMarked, which emits markedChanged only when the mark really changes. A press or touch becomes
 * a turn only after moving DragThreshold pixels from where it started; otherwise the release
 * counts as a click that marks or clears an atom.
 */
#include "model3d/modelview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace model3d;

namespace {

constexpr double DragThreshold = 4.0; // pixels before a press becomes a turn
// Zoom limits relative to the fitted size: from a fifth up to eight times.
constexpr double MinZoom = 0.2;
constexpr double MaxZoom = 8.0;

} // namespace

ModelView::ModelView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // paintModel fills the whole area, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 160);
}

void ModelView::setMolecule(const Molecule3d& molecule, bool keepTurn)
{
    // Keeping the turn composes the rotation that carries the new coordinates onto the old ones
    // with the current view, so matched atoms stay where the user left them, and the zoom is kept
    // too. With no old or no new atoms, the first view and unit zoom are used instead.
    if (keepTurn && !m_molecule.isEmpty() && !molecule.isEmpty())
        m_view.rotation = alignment(m_molecule, molecule).then(m_view.rotation);
    else {
        m_view.rotation = firstView(molecule);
        m_view.zoom = 1.0;
    }
    m_molecule = molecule;
    // A mark beyond the new atom count would index out of range while painting, so it is cleared,
    // which also emits markedChanged.
    if (m_options.marked >= int(m_molecule.atoms.size()))
        setMarked(-1);
    update();
}

void ModelView::setStyle(Style style)
{
    m_options.style = style;
    update();
}

void ModelView::setLabels(bool shown)
{
    m_options.labels = shown;
    update();
}

void ModelView::setMarked(int atom)
{
    // Any out-of-range index becomes −1, so an invalid value clears the mark.
    if (atom < 0 || atom >= int(m_molecule.atoms.size()))
        atom = -1;
    // No repaint or signal when nothing changes.
    if (atom == m_options.marked)
        return;
    m_options.marked = atom;
    update();
    emit markedChanged(atom);
}

void ModelView::turn(double aboutVertical, double aboutHorizontal)
{
    // The new turns are applied after the current rotation, so they act about the screen's axes
    // rather than the molecule's own.
    m_view.rotation = m_view.rotation.then(Rotation::aboutY(aboutVertical)).then(Rotation::aboutX(aboutHorizontal));
    update();
}

void ModelView::zoomBy(double factor)
{
    // Rejects zero, negative, NaN and infinite factors; NaN fails the factor > 0 test.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    m_view.zoom = std::clamp(m_view.zoom * factor, MinZoom, MaxZoom);
    update();
}

void ModelView::resetView()
{
    m_view.rotation = firstView(m_molecule);
    m_view.zoom = 1.0;
    update();
}

QPointF ModelView::atomPosition(int atom) const
{
    // Builds the same projection painting uses at the current size.
    return Projection(m_molecule, m_view, m_options, QSizeF(size())).point(atom);
}

QImage ModelView::picture() const
{
    // Renders at the screen's device pixel ratio, never under 1, so a copied picture is as sharp
    // as on screen while paintModel still works in logical pixels.
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
    QImage image(size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paintModel(painter, QSizeF(size()), m_molecule, m_view, m_options);
    return image;
}

void ModelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintModel(painter, QSizeF(size()), m_molecule, m_view, m_options);
}

void ModelView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragged = false;
    m_pressPos = m_lastPos = event->position();
}

void ModelView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPointF pos = event->position();
    // Moves under 4 px from the press are ignored so a slightly shaky click still marks an atom;
    // once past that, every move turns, the first one including the distance from the press.
    if (!m_dragged && QLineF(pos, m_pressPos).length() < DragThreshold)
        return;
    m_dragged = true;
    const QPointF d = pos - m_lastPos;
    m_lastPos = pos;
    // Dragging right turns the near side right; dragging down tips it down.
    turn(d.x() * DegreesPerPixel, d.y() * DegreesPerPixel);
}

void ModelView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // A release that never became a drag is a click.
    if (!m_dragged)
        clickAt(event->position());
}

void ModelView::clickAt(QPointF point)
{
    const int atom = atomAt(m_molecule, m_view, m_options, QSizeF(size()), point);
    // Clicking the marked atom again, or empty space where atomAt gives −1, clears the mark.
    setMarked(atom == m_options.marked ? -1 : atom);
}

void ModelView::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y();
    // angleDelta counts 120 per wheel notch, so one notch zooms by 15% and smaller deltas from
    // touchpads zoom proportionally less.
    if (steps != 0)
        zoomBy(std::pow(1.15, steps / 120.0));
    event->accept();
}

void ModelView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        turn(-KeyTurn, 0);
        break;
    case Qt::Key_Right:
        turn(KeyTurn, 0);
        break;
    case Qt::Key_Up:
        turn(0, -KeyTurn);
        break;
    case Qt::Key_Down:
        turn(0, KeyTurn);
        break;
    case Qt::Key_Home:
        resetView();
        break;
    case Qt::Key_Plus:
        zoomBy(1.15);
        break;
    case Qt::Key_Minus:
        zoomBy(1 / 1.15);
        break;
    default:
        // Other keys go to the base class.
        QWidget::keyPressEvent(event);
    }
}

bool ModelView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        const auto& points = touch->points();
        // A new touch resets pinch and movement state; m_pressPos is reused as the touch's
        // starting point.
        if (event->type() == QEvent::TouchBegin) {
            m_touchMoved = false;
            m_pinchLast = 0;
            if (!points.isEmpty())
                m_touchLast = m_pressPos = points.first().position();
        } else if (points.size() >= 2) {
            const double spread = QLineF(points[0].position(), points[1].position()).length();
            if (m_pinchLast > 0 && spread > 0)
                zoomBy(spread / m_pinchLast);
            m_pinchLast = spread;
            m_touchMoved = true;
        } else if (points.size() == 1 && event->type() == QEvent::TouchUpdate) {
            const QPointF pos = points.first().position();
            // One finger turns once it has moved far enough; resetting m_pinchLast makes a later
            // second finger start a fresh pinch instead of jumping.
            if (m_touchMoved || QLineF(pos, m_pressPos).length() >= DragThreshold) {
                const QPointF d = pos - m_touchLast;
                m_touchLast = pos;
                m_touchMoved = true;
                m_pinchLast = 0;
                turn(d.x() * DegreesPerPixel, d.y() * DegreesPerPixel);
            }
        }
        // A touch that never turned or zoomed and ends with one point acts as a click.
        if (event->type() == QEvent::TouchEnd && !m_touchMoved && points.size() == 1)
            clickAt(points.first().position());
        // Touch events, TouchBegin included, are accepted here, so the widget keeps receiving the
        // rest of the touch.
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}
