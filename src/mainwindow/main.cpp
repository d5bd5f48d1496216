#include "mainwindow/program.h"
#include "windowservices/qtwindowservices.h"
#include "windowservices/translations.h"
#include "workspace/moleculeworkspace.h"

#include <QApplication>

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
