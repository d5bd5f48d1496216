#pragma once

#include "workspace/imagesurface.h"

#include <QWidget>

// The canvas of the main window: a widget over a persistent image surface.
// Pointer positions are reported in twips (15 to a logical pixel), buttons
// as 1 left, 2 right, 4 middle.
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
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void followDevicePixelRatio();

    ImageSurface m_surface;
};
