#pragma once

#include <QString>

// The caption of message and input boxes: the program's own name.
inline QString appTitle() { return QStringLiteral("Собери молекулу"); }
