#pragma once

#include <QString>

class WindowServices;

// Every command that writes a file the user named asks this on the very path
// it writes, after every rule that changes the name, and writes nothing
// unless it is true. True when nothing but a folder or nothing at all is
// there, or when the user answers «Да» to «Файл «…» уже есть. Заменить его?».
bool confirmReplace(WindowServices& services, const QString& path);
