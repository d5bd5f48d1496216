/*
 * Shows the canvas molecule as a 3-D model in its own window, with style and label choices, a
 * reset button, a status line, a line about the marked atom, and picture copy and save. A canvas
 * change marks the window stale. A visible window rebuilds after a single-shot delay, and a hidden
 * one at its next showWindow. rebuild sends the molecule to a GeometryWorker, whose results come
 * back through built. built turns them into a Molecule3d for the view or into a fault message.
 * setStatus enables the picture buttons only while the view holds a model.
 */
#include "model3d/model3dwindow.h"

#include "model3d/modelview.h"
#include "windowservices/picturefolder.h"
#include "windowservices/replacequestion.h"
#include "windowservices/windowservices.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace model3d;

namespace {

const QString Building = QStringLiteral("Строю модель…");
const QString NothingToShow = QStringLiteral("На холсте нет атомов: показывать нечего.");

} // namespace

Model3dWindow::Model3dWindow(Host host, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_host(std::move(host))
    , m_startDir(firstPictureFolder())
{
    setObjectName(QStringLiteral("frmModel3d"));
    setWindowTitle(QStringLiteral("Объёмная модель"));
    // Closing only hides the window, so Model3dCommand's QPointer keeps pointing at it and it is
    // reused.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_ballAndStick = new QRadioButton(QStringLiteral("Шаростержневая"), this);
    m_ballAndStick->setObjectName(QStringLiteral("optBallAndStick"));
    m_ballAndStick->setChecked(true);
    m_spaceFilling = new QRadioButton(QStringLiteral("Масштабная модель"), this);
    m_spaceFilling->setObjectName(QStringLiteral("optSpaceFilling"));
    auto* styles = new QButtonGroup(this);
    styles->addButton(m_ballAndStick);
    styles->addButton(m_spaceFilling);
    m_labels = new QCheckBox(QStringLiteral("Подписи"), this);
    m_labels->setObjectName(QStringLiteral("chkLabels"));
    m_labels->setChecked(true);
    m_home = new QPushButton(QStringLiteral("Сначала"), this);
    m_home->setObjectName(QStringLiteral("cmdHome"));
    m_home->setToolTip(QStringLiteral("Вернуть первый вид (Home)"));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    m_view = new ModelView(this);
    m_view->setObjectName(QStringLiteral("viewModel"));
    m_shape = new QLabel(this);
    m_shape->setObjectName(QStringLiteral("lblShape"));
    m_shape->setText(QStringLiteral("Щёлкните атом, чтобы увидеть его углы."));

    m_copy = new QPushButton(QStringLiteral("Копировать рисунок"), this);
    m_copy->setObjectName(QStringLiteral("cmdCopyPicture"));
    m_save = new QPushButton(QStringLiteral("Сохранить рисунок…"), this);
    m_save->setObjectName(QStringLiteral("cmdSavePicture"));
    auto* copyAction = new QAction(this);
    copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Ctrl+C copies the picture from anywhere in this window, not only when the view has focus.
    copyAction->setShortcutContext(Qt::WindowShortcut);
    addAction(copyAction);

    auto* top = new QHBoxLayout;
    top->addWidget(m_ballAndStick);
    top->addWidget(m_spaceFilling);
    top->addSpacing(12);
    top->addWidget(m_labels);
    top->addStretch(1);
    top->addWidget(m_home);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_copy);
    bottom->addWidget(m_save);
    bottom->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_status);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_shape);
    layout->addLayout(bottom);
    resize(640, 560);

    // Each moleculeChanged restarts this single-shot timer, so a burst of quick edits leads to one
    // rebuild.
    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    m_delay->setInterval(RebuildDelayMs);
    connect(m_delay, &QTimer::timeout, this, &Model3dWindow::rebuild);
    m_worker = new GeometryWorker(
        [compute = m_host.compute ? m_host.compute : GeometryWorker::fromModule()](const chemistry::Molecule& m) {
            // An exception is turned into a fault result so that it does not leave the worker
            // thread.
            try {
                return compute(m);
            } catch (...) {
                chemistry::Geometry3d fault;
                fault.fault = QStringLiteral("ошибка при расчёте");
                return fault;
            }
        },
        [this](const chemistry::Molecule& m, const chemistry::Geometry3d& g) { built(m, g); }, this);

    // The two options share a button group, so this one toggled signal covers both choices.
    connect(m_ballAndStick, &QRadioButton::toggled, this, [this](bool on) {
        m_view->setStyle(on ? Style::BallAndStick : Style::SpaceFilling);
    });
    connect(m_labels, &QCheckBox::toggled, m_view, &ModelView::setLabels);
    connect(m_home, &QPushButton::clicked, m_view, &ModelView::resetView);
    connect(m_copy, &QPushButton::clicked, this, &Model3dWindow::copyPicture);
    connect(copyAction, &QAction::triggered, this, &Model3dWindow::copyPicture);
    connect(m_save, &QPushButton::clicked, this, &Model3dWindow::savePicture);
    connect(m_view, &ModelView::markedChanged, this, &Model3dWindow::updateShapeLine);
    // An empty status hides the label and disables copy and save, since the view starts with no
    // model.
    setStatus(QString());
}

void Model3dWindow::showWindow()
{
    show();
    raise();
    activateWindow();
    m_view->setFocus();
    // A stale window rebuilds at once when shown. The pending delay is stopped so a second rebuild
    // does not follow.
    if (m_stale) {
        m_delay->stop();
        rebuild();
    }
}

void Model3dWindow::moleculeChanged()
{
    m_stale = true;
    // A hidden window only keeps the stale flag and computes nothing until it is shown.
    if (isVisible())
        m_delay->start();
}

void Model3dWindow::rebuild()
{
    m_stale = false;
    chemistry::Molecule molecule = m_host.molecule();
    // The empty request still gets a new generation, so an older result arriving later is ignored.
    // This request's own result returns to built, which only sets the status.
    if (molecule.atomCount <= 0) {
        // Nothing to compute; a build under way is dropped with the request.
        m_worker->request(molecule);
        m_view->setMolecule({}, false);
        setStatus(NothingToShow);
        return;
    }
    setStatus(Building);
    m_worker->request(std::move(molecule));
}

void Model3dWindow::built(const chemistry::Molecule& molecule, const chemistry::Geometry3d& geometry)
{
    // Reached for the empty request that rebuild sends, which leaves the view already cleared.
    if (molecule.atomCount <= 0) {
        setStatus(NothingToShow);
        return;
    }
    const Molecule3d model = Molecule3d::fromGeometry(molecule, geometry);
    // A fault text or a model with no atoms both clear the view. The missing-coordinates wording
    // is used when no fault text came.
    if (!geometry.fault.isEmpty() || model.isEmpty()) {
        m_view->setMolecule({}, false);
        setStatus(QStringLiteral("Для этой молекулы объёмную модель построить не удалось: %1.")
                      .arg(geometry.fault.isEmpty() ? QStringLiteral("нет координат") : geometry.fault));
        return;
    }
    const int marked = m_view->options().marked;
    // The marked atom's symbol is read from the old model before it is replaced. For example, atom
    // 2 marked as C stays marked only if the new model's atom 2 is also C.
    const QString markedSymbol = marked >= 0 ? m_view->molecule().atoms[size_t(marked)].symbol : QString();
    // The second argument is true only when a model was already on show.
    m_view->setMolecule(model, !m_view->molecule().isEmpty());
    // The mark stays on the same atom while it is still there.
    if (marked >= 0 && marked < int(model.atoms.size()) && model.atoms[size_t(marked)].symbol == markedSymbol)
        m_view->setMarked(marked);
    else
        m_view->setMarked(-1);
    setStatus(QString());
    updateShapeLine();
}

void Model3dWindow::setStatus(const QString& text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
    // The picture buttons follow the view's model, not the status text.
    const bool shown = !m_view->molecule().isEmpty();
    m_copy->setEnabled(shown);
    m_save->setEnabled(shown);
}

void Model3dWindow::updateShapeLine()
{
    const int marked = m_view->options().marked;
    m_shape->setText(marked >= 0 ? surroundingsLine(m_view->molecule(), marked)
                                 : QStringLiteral("Щёлкните атом, чтобы увидеть его углы."));
}

QString Model3dWindow::statusText() const
{
    return m_status->text();
}

QString Model3dWindow::shapeLine() const
{
    // With no atom marked this is empty, rather than the click prompt the label shows.
    return m_view->options().marked >= 0 ? m_shape->text() : QString();
}

bool Model3dWindow::building() const
{
    // True from the first moleculeChanged of a visible window until the latest result is
    // delivered.
    return m_worker->busy() || m_delay->isActive();
}

void Model3dWindow::copyPicture()
{
    if (m_view->molecule().isEmpty())
        return;
    QGuiApplication::clipboard()->setImage(m_view->picture());
}

void Model3dWindow::savePicture()
{
    if (m_view->molecule().isEmpty())
        return;
    const QImage image = m_view->picture();
    // «Нет» to replacing a file opens the dialog again, as the menu «Рисунок» does.
    QString path;
    for (;;) {
        int filter = 0;
        path = m_host.services.saveFileDialog(
            QStringLiteral("Сохранить рисунок"), { QStringLiteral("Рисунок PNG (*.png)") }, filter, m_startDir);
        if (path.isEmpty())
            return;
        // A name without a png suffix of any case gets ".png", so "benzene" becomes "benzene.png".
        if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
            path += QStringLiteral(".png");
        // The folder is remembered even when replacing is declined, so the dialog reopens there.
        m_startDir = QFileInfo(path).absolutePath();
        if (confirmReplace(m_host.services, path))
            break;
    }
    // The writer returns an error text, and an empty text means the file was written.
    const QString fault = m_host.writePng(image, path);
    if (!fault.isEmpty())
        m_host.services.message(fault);
}
