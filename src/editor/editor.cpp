#include "editor/editor.h"

#include "editor/form3.h"
#include "editor/history.h"
#include "windowservices/windowservices.h"
#include "workspace/canvasrenderer.h"
#include "workspace/drawingsurface.h"
#include "workspace/imagesurface.h"
#include "workspace/moleculeworkspace.h"
#include "workspace/numeric.h"
#include "workspace/palette.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <cmath>
#include <utility>

namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;
// How far off the straight segment between two centres a press may lie and
// still pick their bond: the excess of the distance sum over the segment.
constexpr float BondTolerance = 5.0f;

int32_t roundCentre(float v) { return numeric::roundToInt32(v); }

// Names of the history's steps, as the undo and redo items show them.
const QString AddAtomStep = QStringLiteral("добавить атом");
const QString AddBondStep = QStringLiteral("добавить связь");
const QString DeleteBondStep = QStringLiteral("удалить связь");
const QString DeleteAtomStep = QStringLiteral("удалить атом");
const QString ClearStep = QStringLiteral("очистить");
const QString MoveAtomStep = QStringLiteral("переместить атом");

} // namespace

Editor::Editor(Host host)
    : QObject(host.owner), m_host(std::move(host)), m_history(new MoleculeHistory(m_host.state.Workspace, this))
{
    setObjectName(QStringLiteral("editor"));
    connect(m_history, &MoleculeHistory::restored, this, &Editor::restored);

    m_longPress.setSingleShot(true);
    m_longPress.setInterval(LongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, &Editor::longPress);

    // Window-wide, so they work wherever the focus is; not repeated while held.
    auto key = [this](const char* name, const QList<QKeySequence>& keys, void (Editor::*run)()) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setAutoRepeat(false);
        if (m_host.owner)
            m_host.owner->addAction(action);
        connect(action, &QAction::triggered, this, run);
    };
    key("keyMenu", {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}, &Editor::menuKey);
    key("keyEscape", {QKeySequence(Qt::Key_Escape)}, &Editor::escapeKey);
    key("keyDelete", {QKeySequence(Qt::Key_Delete)}, &Editor::deleteKey);
}

Editor::~Editor() = default;

Form3* Editor::picker() const { return m_form3; }

template <class Edit>
void Editor::recordEdit(const QString& text, Edit edit)
{
    const MoleculeHistory::State before = m_history->now();
    edit();
    if (m_history->record(text, before))
        emit moleculeChanged();
}

void Editor::mouseDown(int button, int, float x, float y)
{
    endHeldPress();
    if (m_host.state.Run.IsTeacher == 0)
        m_host.mnu13a->setEnabled(false);
    if (button == RightButton) {
        rightPress(x, y);
    } else if (button == LeftButton && BondPending == 1) {
        recordEdit(AddBondStep, [&] { completeBond(x, y); });
    } else if (button == LeftButton) {
        startDrag(x, y);
        m_held = true;
        m_heldX = x;
        m_heldY = y;
        m_longPress.start();
    }
}

void Editor::endHeldPress()
{
    m_longPress.stop();
    m_held = false;
}

void Editor::longPress()
{
    const bool held = m_held;
    endHeldPress();
    // A window opened meanwhile by a key (the chooser of Ctrl+O) has the
    // pointer now, not the canvas.
    if (!held || m_menuOpen || QGuiApplication::modalWindow())
        return;
    // The menu takes the button's release, so the canvas never sees the drag end.
    DragAtom = 0;
    mouseDown(RightButton, 0, m_heldX, m_heldY);
}

bool Editor::pointerOnCanvas(float& x, float& y) const
{
    const QPoint p = m_host.canvas->mapFromGlobal(m_host.services.pointerPos());
    if (!m_host.canvas->rect().contains(p))
        return false;
    x = numeric::toSingle(p.x() * TwipsPerPixel);
    y = numeric::toSingle(p.y() * TwipsPerPixel);
    return true;
}

void Editor::menuKey()
{
    if (m_menuOpen)
        return;
    float x = 0.0f;
    float y = 0.0f;
    if (!pointerOnCanvas(x, y)) {
        const QPointF centre = QRectF(m_host.canvas->rect()).center();
        x = numeric::toSingle(centre.x() * TwipsPerPixel);
        y = numeric::toSingle(centre.y() * TwipsPerPixel);
    }
    // As at a long press: the menu would take a held button's release.
    endHeldPress();
    DragAtom = 0;
    mouseDown(RightButton, 0, x, y);
}

void Editor::escapeKey()
{
    if (BondPending != 1)
        return;
    endPendingBond();
    // The first atom's highlight goes with it.
    m_host.renderer.RepaintCanvas(MarkX, MarkY);
}

void Editor::deleteKey()
{
    // Only where the menu would offer "удалить атом": a teacher's.
    float x = 0.0f;
    float y = 0.0f;
    if (m_menuOpen || !m_host.mnu14->isEnabled() || !pointerOnCanvas(x, y))
        return;
    recordEdit(DeleteAtomStep, [&] { deleteAtomAt(x, y); });
}

void Editor::rightPress(float x, float y)
{
    const MoleculeWorkspace& ws = m_host.state.Workspace;
    m_host.mnu11->setEnabled(!ws.SelectedSymbol.isEmpty());

    const int count = ws.AtomCount;
    for (int i = 1; i <= count; ++i) {
        if (ws.IsNearAtom(i, x, y))
            NearAtom = 1;
    }
    if (NearAtom != 0) {
        m_host.mnu12->setEnabled(true);
        m_host.mnu13b->setEnabled(true);
        m_host.mnu13c->setEnabled(true);
        m_host.mnu11->setEnabled(false);
        m_host.mnu15->setEnabled(false);
        NearAtom = 0;
    } else {
        m_host.mnu12->setEnabled(false);
        m_host.mnu13b->setEnabled(false);
        m_host.mnu13c->setEnabled(false);
    }

    // Bond lines are the only drawings in these colours.
    PointColor = m_host.renderer.surface().pointColor(x, y);
    m_host.mnu15->setEnabled(palette::isBondColour(PointColor));

    MenuX = x;
    MenuY = y;
    const QPoint at(numeric::roundToInt32(double(x) / TwipsPerPixel),
                    numeric::roundToInt32(double(y) / TwipsPerPixel));
    m_menuOpen = true;
    m_host.services.popupMenu(m_host.mnu1, m_host.canvas, at);
    m_menuOpen = false;
}

void Editor::mnu13a_Click()
{
    if (!m_form3)
        m_form3 = new Form3(m_host.state.Workspace, m_host.services, m_host.owner);
    showModalKeeping(m_host.services, m_form3);
}

void Editor::mnu11_Click() { recordEdit(AddAtomStep, [this] { addAtom(); }); }

void Editor::addAtom()
{
    MoleculeWorkspace& ws = m_host.state.Workspace;
    // No slot left: refused like a spot too close to another atom.
    if (ws.AtomCount >= MaxAtoms) {
        m_host.services.beep();
        return;
    }
    const int count = ws.AtomCount;
    for (int i = 1; i <= count; ++i) {
        if (ws.IsTooCloseToAtom(i, MenuX, MenuY)) {
            m_host.services.beep();
            return;
        }
    }
    ws.AtomCount = int16_t(ws.AtomCount + 1);
    m_host.renderer.DrawAtom(MenuX, MenuY, ws.SelectedSymbol);
    ws.AtomX[ws.AtomCount] = MenuX;
    ws.AtomY[ws.AtomCount] = MenuY;
    ws.AtomSymbol[ws.AtomCount] = ws.SelectedSymbol;
}

void Editor::mnu12_Click() { startBond(1); }

void Editor::mnu13b_Click() { startBond(2); }

void Editor::mnu13c_Click() { startBond(3); }

int16_t Editor::firstAtomInBox(float x, float y) const
{
    const MoleculeWorkspace& ws = m_host.state.Workspace;
    const int count = ws.AtomCount;
    for (int i = 1; i <= count; ++i) {
        if (ws.InAtomBox(i, x, y))
            return int16_t(i);
    }
    return 0;
}

int16_t Editor::lastAtomInBox(float x, float y) const
{
    const MoleculeWorkspace& ws = m_host.state.Workspace;
    const int count = ws.AtomCount;
    int16_t found = 0;
    for (int i = 1; i <= count; ++i) {
        if (ws.InAtomBox(i, x, y))
            found = int16_t(i);
    }
    return found;
}

void Editor::startBond(int16_t order)
{
    // The order changes first, so a second command retypes a pending bond.
    BondOrder = order;
    if (BondPending != 0)
        return;
    const int16_t first = firstAtomInBox(MenuX, MenuY);
    if (first == 0)
        return;
    const MoleculeWorkspace& ws = m_host.state.Workspace;
    CanvasRenderer& r = m_host.renderer;
    r.Geometry.X1 = roundCentre(ws.AtomX[first]);
    r.Geometry.Y1 = roundCentre(ws.AtomY[first]);
    if (MarkX != 0 && MarkY != 0)
        r.DrawAtomCircle(MarkX, MarkY, palette::AtomCircle);
    MarkX = r.Geometry.X1;
    MarkY = r.Geometry.Y1;
    FirstAtom = first;
    r.DrawAtomCircle(MarkX, MarkY, palette::Highlight);
    BondPending = 1;
}

void Editor::completeBond(float x, float y)
{
    if (m_host.enableCheck)
        m_host.enableCheck();
    MoleculeWorkspace& ws = m_host.state.Workspace;
    // Every change of the atoms keeps FirstAtom naming the chosen atom or
    // ends the bond; this only guards that promise.
    if (FirstAtom < 1 || FirstAtom > ws.AtomCount) {
        endPendingBond();
        return;
    }
    const int16_t second = firstAtomInBox(x, y);
    if (second == 0) {
        MarkX = 0;
        MarkY = 0;
        return;
    }
    // The line starts at the first atom where it is now, even if it was
    // dragged since the bond started.
    const int32_t x1 = roundCentre(ws.AtomX[FirstAtom]);
    const int32_t y1 = roundCentre(ws.AtomY[FirstAtom]);
    const int32_t x2 = roundCentre(ws.AtomX[second]);
    const int32_t y2 = roundCentre(ws.AtomY[second]);
    // A bond of an atom with itself, or of zero length, has no direction:
    // the press is ignored and the bond keeps waiting.
    if (second == FirstAtom || (x1 == x2 && y1 == y2))
        return;

    CanvasRenderer& r = m_host.renderer;
    r.Geometry.X1 = x1;
    r.Geometry.Y1 = y1;
    r.Geometry.X2 = x2;
    r.Geometry.Y2 = y2;
    SecondAtom = second;
    r.TrimBondEnds();
    if (MarkX != 0 && MarkY != 0)
        r.DrawAtomCircle(MarkX, MarkY, palette::AtomCircle);
    MarkX = x2;
    MarkY = y2;
    r.DrawAtomCircle(MarkX, MarkY, palette::Highlight);
    r.DrawBond(BondOrder);
    ws.Bonds[FirstAtom][SecondAtom] = BondOrder;
    ws.Bonds[SecondAtom][FirstAtom] = BondOrder;
    BondPending = 0;
}

void Editor::endPendingBond() { BondPending = 0; }

void Editor::forgetMolecule()
{
    endPendingBond();
    // A press held on the old molecule (an undo by key meanwhile) opens no menu.
    endHeldPress();
    DragAtom = 0;
    MarkX = 0;
    MarkY = 0;
}

void Editor::newExercise()
{
    forgetMolecule();
    m_history->clear();
}

void Editor::restored()
{
    // The bond, the drag and the highlight belonged to another molecule.
    forgetMolecule();
    m_host.renderer.RepaintCanvas(MarkX, MarkY);
    emit moleculeChanged();
}

void Editor::mnu15_Click() { recordEdit(DeleteBondStep, [this] { deleteBond(); }); }

void Editor::deleteBond()
{
    MoleculeWorkspace& ws = m_host.state.Workspace;
    int candidateI = 0;
    int candidateJ = 0;
    const int rows = ws.AtomCount;
    for (int i = 1; i <= rows; ++i) {
        const int columns = ws.AtomCount;
        for (int j = 1; j <= columns; ++j) {
            if (i == j)
                continue;
            const float dij = numeric::toSingle(PointDistance(ws.AtomX[i], ws.AtomY[i], ws.AtomX[j], ws.AtomY[j]));
            const float diP = numeric::toSingle(PointDistance(ws.AtomX[i], ws.AtomY[i], MenuX, MenuY));
            const float djP = numeric::toSingle(PointDistance(ws.AtomX[j], ws.AtomY[j], MenuX, MenuY));
            const float excess = numeric::toSingle(std::abs(double(dij) - (double(djP) + double(diP))));
            // The last qualifying pair wins.
            if (excess < BondTolerance) {
                candidateI = i;
                candidateJ = j;
            }
        }
    }
    if (candidateI == 0)
        return;
    // Only the winning pair counts, even when another qualifying pair is bonded.
    if (!(ws.Bonds[candidateI][candidateJ] > 0))
        return;
    ws.Bonds[candidateI][candidateJ] = 0;
    ws.Bonds[candidateJ][candidateI] = 0;
    m_host.renderer.RepaintCanvas(MarkX, MarkY);
}

void Editor::mnu14_Click() { recordEdit(DeleteAtomStep, [this] { deleteAtomAt(MenuX, MenuY); }); }

void Editor::deleteAtomAt(float x, float y)
{
    // Unlike the bond commands, the highest index wins.
    PickedAtom = lastAtomInBox(x, y);
    if (PickedAtom == 0)
        return;
    removeAtomSlot(PickedAtom);

    // The menu may have taken the release of a drag's button: the drag
    // follows its atom, or ends with it, and never carries another atom.
    if (DragAtom == PickedAtom)
        DragAtom = 0;
    else if (DragAtom > PickedAtom)
        DragAtom = int16_t(DragAtom - 1);
    if (BondPending == 1) {
        // A pending bond follows its first atom, or ends with it.
        if (FirstAtom == PickedAtom)
            endPendingBond();
        else if (FirstAtom > PickedAtom)
            FirstAtom = int16_t(FirstAtom - 1);
    }

    // Both atoms of every double or triple bond come out highlighted.
    m_host.renderer.RepaintCanvas(MarkX, MarkY, true);
    PickedAtom = 0;
}

void Editor::removeAtomSlot(int16_t picked)
{
    MoleculeWorkspace& ws = m_host.state.Workspace;
    const int count = ws.AtomCount;
    for (int k = picked; k <= count - 1; ++k) {
        ws.AtomX[k] = ws.AtomX[k + 1];
        ws.AtomY[k] = ws.AtomY[k + 1];
        ws.AtomSymbol[k] = ws.AtomSymbol[k + 1];
    }
    // Rows, then columns, move down past the deleted atom: every other bond
    // stays between the same two atoms under their new numbers.
    for (int k = picked; k <= count - 1; ++k)
        ws.Bonds[k] = ws.Bonds[k + 1];
    for (int row = 1; row <= count - 1; ++row) {
        for (int k = picked; k <= count - 1; ++k)
            ws.Bonds[row][k] = ws.Bonds[row][k + 1];
    }
    for (int k = 1; k <= MaxAtoms; ++k) {
        ws.Bonds[count][k] = 0;
        ws.Bonds[k][count] = 0;
    }
    ws.AtomCount = int16_t(count - 1);
}

void Editor::startDrag(float x, float y)
{
    const MoleculeWorkspace& ws = m_host.state.Workspace;
    const int count = ws.AtomCount;
    for (int i = 1; i <= count; ++i) {
        if (ws.IsNearAtom(i, x, y)) {
            // The lowest index wins, not the nearest atom.
            DragAtom = int16_t(i);
            if (++m_dragGesture <= 0)
                m_dragGesture = 1;
            return;
        }
    }
    DragAtom = 0;
    MarkX = 0;
    MarkY = 0;
}

void Editor::mouseMove(int, int, float x, float y)
{
    if (m_held && PointDistance(m_heldX, m_heldY, x, y) > LongPressSlop * TwipsPerPixel) {
        // Moved away first: a drag, not a long press.
        endHeldPress();
    }
    MoleculeWorkspace& ws = m_host.state.Workspace;
    if (DragAtom == 0)
        return;
    // The atom may be gone while the button is still held (a menu command
    // ran in between): nothing beyond the atoms present is ever written.
    if (DragAtom > ws.AtomCount)
        return;
    const int count = ws.AtomCount;
    for (int i = 1; i <= count; ++i) {
        if (i != DragAtom && ws.IsTooCloseToAtom(i, x, y)) {
            m_host.services.beep();
            return;
        }
    }
    // The moves of one drag, press to release, make one step.
    const MoleculeHistory::State before = m_history->now();
    ws.AtomX[DragAtom] = x;
    ws.AtomY[DragAtom] = y;
    const bool changed = m_history->record(MoveAtomStep, before, m_dragGesture);
    m_host.renderer.RepaintCanvas(MarkX, MarkY);
    if (changed)
        emit moleculeChanged();
}

void Editor::mouseUp(int, int, float, float)
{
    endHeldPress();
    DragAtom = 0;
}

void Editor::clear() { recordEdit(ClearStep, [this] { clearAtoms(); }); }

void Editor::clearAtoms()
{
    MoleculeWorkspace& ws = m_host.state.Workspace;
    const int count = ws.AtomCount;
    for (int i = 1; i <= count; ++i) {
        ws.AtomX[i] = 0.0f;
        ws.AtomY[i] = 0.0f;
        ws.AtomSymbol[i] = QString();
        for (int j = 1; j <= count; ++j)
            ws.Bonds[i][j] = 0;
    }
    ws.AtomCount = 0;
    // No atom is left for a pending bond to start from, nor a highlight to take off.
    forgetMolecule();
    m_host.renderer.WipeCanvas();
}
