#pragma once

#include <QString>

// Where a picture's save dialog opens first: the user's pictures folder,
// else documents, else home.
QString firstPictureFolder();
