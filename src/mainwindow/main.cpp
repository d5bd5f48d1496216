#include "mainwindow/program.h"
#include "mainwindow/qtwindowservices.h"
#include "workspace/moleculeworkspace.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The whole program speaks Russian, so the toolkit's own dialogs do too,
// whatever the system's language.
void loadToolkitTranslations(QApplication& app)
{
    const QStringList dirs = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& dir : dirs) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                             QStringLiteral("_"), dir)) {
            QApplication::installTranslator(translator);
            return;
        }
        delete translator;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sobery-molekulu"));
    QApplication::setDesktopFileName(QStringLiteral("sobery-molekulu"));
    loadToolkitTranslations(app);

    ProgramState state;
    QtWindowServices services;
    Program program(state, services);
    if (!program.start())
        return 0;
    return QApplication::exec();
}
