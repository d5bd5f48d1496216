// The yardstick for the program's start-up: a Qt Widgets window of the role
// window's size with one button, and nothing else.
#include "startupprobe.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installStartupProbe(app);
    QWidget window;
    window.setFixedSize(290, 165);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    window.show();
    return QApplication::exec();
}
