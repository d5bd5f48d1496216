/*
 * Starts the program in one of two modes. With the single argument "--chemistry-check" it only
 * reports where the chemistry module was loaded from, or why it was not. Otherwise it builds the
 * application, the state, the window services and the Program.
 */
#include "chemistry/chemistryloader.h"
#include "mainwindow/program.h"
#include "windowservices/qtwindowservices.h"
#include "windowservices/translations.h"
#include "workspace/moleculeworkspace.h"

#include <QApplication>
#include <QTextStream>

#ifdef MOL_STARTUP_PROBE
#include "startupprobe.h"
#endif

int main(int argc, char* argv[])
{
    // For the package's test: where the chemistry module is found, if it is.
    if (argc == 2 && qstrcmp(argv[1], "--chemistry-check") == 0) {
        QCoreApplication core(argc, argv);
        QString reason;
        const bool found = chemistry::instance(&reason) != nullptr;
        QTextStream(stdout) << (found ? chemistry::loadedFrom() : reason) << Qt::endl;
        // Exit code 0 means the module was found; 1 means it was not, and the printed text is the
        // reason.
        return found ? 0 : 1;
    }

    QApplication app(argc, argv);
#ifdef MOL_STARTUP_PROBE
    installStartupProbe(app);
#endif
    QApplication::setApplicationName(QStringLiteral("sobery-molekulu"));
    QApplication::setDesktopFileName(QStringLiteral("sobery-molekulu"));
    loadToolkitTranslations(app);

    ProgramState state;
    QtWindowServices services;
    Program program(state, services);
    // A false start means the role window ended the program, so the event loop is never entered.
    if (!program.start())
        return 0;
    return QApplication::exec();
}
