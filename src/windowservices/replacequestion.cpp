#include "windowservices/replacequestion.h"

#include "windowservices/windowservices.h"

#include <QFileInfo>

bool confirmReplace(WindowServices& services, const QString& path)
{
    const QFileInfo file(path);
    // A folder is never replaced: writing there fails and says why.
    if (!file.exists() || file.isDir())
        return true;
    return services.question(QStringLiteral("Файл «%1» уже есть. Заменить его?").arg(file.fileName()));
}
