#pragma once

#include "model3d/modelpainter.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

// The turnable picture of the molecule. A drag or one finger turns it, the
// wheel or two fingers zoom, the arrow keys turn it by 15°, Home brings the
// first view back; a click on an atom marks it and shows its angles, and a
// second click, or one on empty space, clears the mark.
class ModelView final : public QWidget {
    Q_OBJECT
public:
    explicit ModelView(QWidget* parent = nullptr);

    // A new model. With `keepTurn` it is turned to lie as the last one did,
    // matched atom by atom, and seen from the same side; else the first view.
    void setMolecule(const model3d::Molecule3d& molecule, bool keepTurn);
    const model3d::Molecule3d& molecule() const { return m_molecule; }

    const model3d::ViewState& viewState() const { return m_view; }
    const model3d::ViewOptions& options() const { return m_options; }
    void setStyle(model3d::Style style);
    void setLabels(bool shown);
    void setMarked(int atom);

    // Turns by the given angles about the screen's vertical and horizontal axes.
    void turn(double aboutVertical, double aboutHorizontal);
    void zoomBy(double factor);
    void resetView();

    // Where an atom is drawn now, in the widget's pixels.
    QPointF atomPosition(int atom) const;
    QImage picture() const;

    static constexpr double DegreesPerPixel = 0.5;
    static constexpr double KeyTurn = 15.0;

signals:
    void markedChanged(int atom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void clickAt(QPointF point);

    model3d::Molecule3d m_molecule;
    model3d::ViewState m_view;
    model3d::ViewOptions m_options;
    QPointF m_pressPos;
    QPointF m_lastPos;
    bool m_pressed = false;
    bool m_dragged = false;
    // Touch: the previous points, and whether the touch became a turn or zoom.
    QPointF m_touchLast;
    double m_pinchLast = 0;
    bool m_touchMoved = false;
};
