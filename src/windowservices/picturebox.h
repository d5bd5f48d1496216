#pragma once

#include <QFrame>
#include <QPixmap>

// A picture of a fixed size (a grade, the portrait) drawn over the inside of
// its box. It is compiled in as a PNG file and, beside it, the same picture
// twice as large ("name@2x.png"), which serves screens of a higher scale.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(const QString& resourcePath, QWidget* parent = nullptr);

    // False when the picture is missing from the build; the box then stays empty.
    bool hasPicture() const { return !m_picture.isNull(); }
    // The picture's size in logical pixels: drawn one pixel to one pixel when
    // it equals the inside of the box.
    QSize pictureSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QPixmap m_sharp; // 2×; null when the build has none
};
