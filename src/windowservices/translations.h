#pragma once

class QCoreApplication;

// The whole program speaks Russian, so the toolkit's own dialogs (file
// dialogs, input and message boxes) do too, whatever the system's language.
// Returns false when the toolkit's Russian translation is not installed.
bool loadToolkitTranslations(QCoreApplication& app);
