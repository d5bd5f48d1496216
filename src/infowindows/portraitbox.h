#pragma once

#include "windowservices/picturebox.h"

// The about window's portrait: a picture in a thin border.
class PortraitBox final : public PictureBox {
    Q_OBJECT
public:
    explicit PortraitBox(const QString& resourcePath, QWidget* parent = nullptr);
};
