/*
 * Frames the picture box in a plain box one line wide.
 */
#include "infowindows/portraitbox.h"

PortraitBox::PortraitBox(const QString& resourcePath, QWidget* parent)
    : PictureBox(resourcePath, parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}
