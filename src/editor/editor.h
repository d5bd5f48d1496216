#pragma once

#include <QObject>
#include <QPointer>
#include <QRgb>
#include <QTimer>

#include <cstdint>
#include <functional>

class CanvasRenderer;
class Form3;
class MoleculeHistory;
class QAction;
class QMenu;
class QWidget;
class WindowServices;
struct ProgramState;

// The canvas gestures and the commands of the canvas's context menu: placing
// atoms, making and deleting bonds, dragging, deleting and clearing atoms.
// The main window owns it (as its Qt parent) and forwards its pointer events,
// its clear button and the menu's items here.
//
// Every edit of the molecule is one step of the history, which undo and redo
// walk. A left press held still opens the context menu as a right press there
// would, and the keys of the main window reach the menu and the commands
// without a pointer button, so a finger or a pen alone can do everything.
class Editor final : public QObject {
    Q_OBJECT
public:
    // What the editor needs from the main window.
    struct Host {
        ProgramState& state;
        WindowServices& services;
        CanvasRenderer& renderer;  // draws on the canvas
        QWidget* canvas;           // the canvas: popups open over it
        QWidget* owner;            // the main window: owns the editor and the picker
        QMenu* mnu1;               // the context menu and its items
        QAction* mnu13a;           // "выбрать атом"
        QAction* mnu11;            // "добавить атом"
        QAction* mnu12;            // "добавить связь(1)"
        QAction* mnu13b;           // "добавить связь(2)"
        QAction* mnu13c;           // "добавить связь(3)"
        QAction* mnu15;            // "удалить связь"
        QAction* mnu14;            // "удалить атом"
        std::function<void()> enableCheck; // enables the check button
    };

    explicit Editor(Host host);
    ~Editor() override;

    // Canvas pointer events; positions in canvas twips, button 1 left,
    // 2 right, 4 middle. A right press opens the context menu, and the chosen
    // command has run when mouseDown returns.
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);

    // Items of the context menu; each acts on (MenuX, MenuY).
    void mnu13a_Click(); // the atom picker, modally
    void mnu11_Click();  // add an atom of SelectedSymbol
    void mnu12_Click();  // start a single bond
    void mnu13b_Click(); // start a double bond
    void mnu13c_Click(); // start a triple bond
    void mnu15_Click();  // delete the bond under the point
    void mnu14_Click();  // delete the atom under the point

    // The clear button: every atom and bond goes, the canvas is wiped. Like
    // every edit, one step of the history; it never empties the history.
    void clear();

    // A left press held still this long, within LongPressSlop logical pixels
    // of where it began, opens the context menu there.
    static constexpr int LongPressMs = 500;
    static constexpr double LongPressSlop = 4.0;
    // The held press's time is up: the menu opens at the press point as at a
    // right press, and the drag that the press began ends. The timer calls it;
    // it does nothing unless a left press is still being held still.
    void longPress();
    const QTimer& longPressTimer() const { return m_longPress; }

    // Keys of the main window (the editor's own actions, objectNames
    // "keyMenu", "keyEscape" and "keyDelete"). The Menu key and Shift+F10
    // open the menu at the pointer over the canvas, else at its centre;
    // Escape ends a pending bond; Delete deletes the atom under the pointer
    // as "удалить атом" does, for a teacher.
    void menuKey();
    void escapeKey();
    void deleteKey();

    // The history of the molecule's edits; the main window shows its undo and
    // redo actions. Undoing or redoing a step forgets the pending bond, the
    // drag and the highlight, and repaints the canvas.
    MoleculeHistory& history() { return *m_history; }

    // Ends a bond that waits for its second atom, so that it can never join
    // an atom of another molecule.
    void endPendingBond();
    // The atoms are gone (cleared, replaced by a load or emptied by a
    // cancelled choice): the pending bond and any drag end and the highlight
    // is forgotten, so that neither the next bond start nor the next move
    // reaches a place or a number an old atom had.
    void forgetMolecule();
    // A new exercise: the molecule is forgotten as above, and so is the history.
    void newExercise();

    // The atom picker while it exists: null before its first use and after
    // its close box.
    Form3* picker() const;

signals:
    // The molecule changed by an edit, an undo or a redo (once for each
    // accepted move of a drag). Not sent when a load replaces the molecule;
    // newExercise() runs then.
    void moleculeChanged();

public:
    // Interaction state; the names are the program's established ones.
    float MenuX = 0.0f;   // canvas point of the last right press, twips
    float MenuY = 0.0f;
    int16_t NearAtom = 0; // 1 during a right press near an atom centre
    QRgb PointColor = 0;  // canvas colour under the last right press

    int16_t BondPending = 0; // 1 while a bond waits for its second atom
    int16_t BondOrder = 0;   // 1 single, 2 double, 3 triple
    int16_t FirstAtom = 0;   // the bond's first atom
    int16_t SecondAtom = 0;  // the bond's second atom, once completed
    int32_t MarkX = 0;       // rounded centre of the circle last highlighted;
    int32_t MarkY = 0;       // (0, 0) means none

    int16_t DragAtom = 0;   // atom being dragged, 0 for none
    int16_t PickedAtom = 0; // atom that delete atom works on, 0 outside it

private:
    // Runs an edit and makes it one step of the history named `text`.
    template <class Edit>
    void recordEdit(const QString& text, Edit edit);
    void restored();
    void rightPress(float x, float y);
    void addAtom();
    void deleteBond();
    void deleteAtomAt(float x, float y);
    void clearAtoms();
    // The canvas point under the pointer, if the pointer is over the canvas.
    bool pointerOnCanvas(float& x, float& y) const;
    void startBond(int16_t order);
    void completeBond(float x, float y);
    void startDrag(float x, float y);
    // First (lowest) or last (highest) atom whose hit square holds the point, 0 for none.
    int16_t firstAtomInBox(float x, float y) const;
    int16_t lastAtomInBox(float x, float y) const;
    void removeAtomSlot(int16_t picked);
    void endHeldPress();

    Host m_host;
    QPointer<Form3> m_form3;
    MoleculeHistory* m_history;
    int m_dragGesture = 0; // names each drag, so that its moves make one step
    QTimer m_longPress;
    bool m_held = false;   // a left press is being held still
    float m_heldX = 0.0f;  // where it began, twips
    float m_heldY = 0.0f;
    bool m_menuOpen = false;
};
