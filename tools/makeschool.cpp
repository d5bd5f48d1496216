// Writes the sample library: mol-makeschool [output path, default school.mol].
// The copy in examples/ is regenerated with it whenever the table changes.

#include "schoollibrary.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString path = args.size() > 1 ? args.at(1) : QStringLiteral("school.mol");

    QSaveFile file(path);
    const QByteArray bytes = schoollibrary::libraryBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return 1;
    }
    std::printf("%s: %zu molecules, %lld bytes\n", qPrintable(path), schoollibrary::molecules().size(),
        static_cast<long long>(bytes.size()));
    return 0;
}
