#pragma once

#include "model3d/model3dwindow.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
struct MoleculeWorkspace;

// The command «Объёмная модель» (F3) of the menu «Молекула», for both roles:
// enabled while the canvas holds atoms; opens the window, which then follows
// the canvas.
class Model3dCommand final : public QObject {
    Q_OBJECT
public:
    struct Host {
        const MoleculeWorkspace& workspace;
        WindowServices& services;
        QMenu* menu;    // the item is added at its end
        QWidget* owner; // the main window
        std::function<QString(const QImage&, const QString&)> writePng;
        GeometryWorker::Compute compute = {}; // empty: the chemistry module's
    };

    explicit Model3dCommand(Host host, QObject* parent = nullptr);
    ~Model3dCommand() override;

    QAction* action() const { return m_action; }
    // The window, once opened.
    Model3dWindow* window() const { return m_window; }

    void open();
    // The canvas's molecule changed, loaded or cleared.
    void moleculeChanged();
    void updateEnabled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Host m_host;
    QAction* m_action;
    QPointer<Model3dWindow> m_window;
};
