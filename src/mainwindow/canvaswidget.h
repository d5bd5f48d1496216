#pragma once

#include "workspace/imagesurface.h"

#include <QWidget>

class QTouchEvent;

// The canvas of the main window: a widget over a persistent image surface.
// Pointer positions are reported in twips (15 to a logical pixel), buttons
// as 1 left, 2 right, 4 middle. A finger on a touch screen is the left button,
// whether Qt delivers its touch as touch or turns it into mouse events.
class CanvasWidget final : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    ImageSurface& surface() { return m_surface; }
    const ImageSurface& surface() const { return m_surface; }

    static int buttonCode(Qt::MouseButton button);

    // Sets the canvas size and brings the surface along at once, also while the
    // window is hidden (a hidden widget gets its resize event only when shown).
    void setCanvasSize(QSize size);

signals:
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void followDevicePixelRatio();
    void touch(QTouchEvent* event);

    ImageSurface m_surface;
    int m_finger = -1; // the touch point that acts as the left button, -1 for none
    QPointF m_fingerAt;
};
