/*
 * Adds the 3-D model item to the given menu and keeps it enabled only while the canvas holds
 * atoms. The state is rechecked when the menu opens, on every shortcut override in the application
 * and when the molecule changes. open creates the Model3dWindow once, parented to the main window
 * and reading the canvas molecule through a lambda over the workspace, and then shows it. Later
 * molecule changes are forwarded to that window.
 */
#include "model3d/model3dcommand.h"

#include "workspace/moleculeworkspace.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

Model3dCommand::Model3dCommand(Host host, QObject* parent)
    : QObject(parent)
    , m_host(std::move(host))
{
    // A separator is added only when the menu already has items, so the item never opens the menu
    // with a divider.
    if (!m_host.menu->actions().isEmpty())
        m_host.menu->addSeparator();
    m_action = m_host.menu->addAction(QStringLiteral("Объёмная модель"));
    m_action->setObjectName(QStringLiteral("mnuModel3d"));
    m_action->setShortcut(QKeySequence(Qt::Key_F3));
    connect(m_action, &QAction::triggered, this, &Model3dCommand::open);
    connect(m_host.menu, &QMenu::aboutToShow, this, &Model3dCommand::updateEnabled);
    // A shortcut of a disabled item is never matched, so the state must be
    // right before the keys are.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    updateEnabled();
}

Model3dCommand::~Model3dCommand()
{
    delete m_window; // its builder waits for a build under way
}

bool Model3dCommand::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride)
        updateEnabled();
    return QObject::eventFilter(watched, event);
}

void Model3dCommand::updateEnabled()
{
    m_action->setEnabled(m_host.workspace.AtomCount > 0);
}

void Model3dCommand::open()
{
    // This guard also covers calls made without the menu, such as direct calls to open.
    if (m_host.workspace.AtomCount <= 0)
        return;
    if (!m_window) {
        const MoleculeWorkspace& workspace = m_host.workspace;
        // The empty compute in the host is passed on; the window substitutes the chemistry
        // module's computation for it.
        m_window = new Model3dWindow(
            Model3dWindow::Host { m_host.services, [&workspace] { return model3d::canvasMolecule(workspace); },
                m_host.compute, m_host.writePng },
            m_host.owner);
    }
    m_window->showWindow();
}

void Model3dCommand::moleculeChanged()
{
    updateEnabled();
    if (m_window)
        m_window->moleculeChanged();
}
