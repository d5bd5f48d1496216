#pragma once

class QCoreApplication;

// Ends the process as soon as its first window has been painted, so a parent
// can time a start-up to its first window and read its peak memory.
void installStartupProbe(QCoreApplication& app);
