#pragma once

#include <QFrame>
#include <QSvgRenderer>

// A picture box in a thin border that draws an SVG picture over its inside,
// sharp at any screen scale.
class PortraitBox final : public QFrame {
    Q_OBJECT
public:
    PortraitBox(const QString& resourcePath, QWidget* parent = nullptr);

    // False when the picture is missing from the build; the box then stays empty.
    bool hasPicture() const { return m_renderer.isValid(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer m_renderer;
};
