#pragma once

#include <QString>

namespace chemistry {

class Chemistry;

// The chemistry module, loaded at the first call and kept to the end of the
// run; nullptr when it cannot be loaded, with a Russian reason in *reason.
// Safe from any thread. Where the module is linked in, it is always there.
Chemistry* instance(QString* reason = nullptr);

// Whether the module has been loaded (start-up must not load it).
bool isLoaded();

// The file the module was loaded from; empty where it is linked in or not loaded.
QString loadedFrom();

} // namespace chemistry
