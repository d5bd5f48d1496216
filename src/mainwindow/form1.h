#pragma once

#include "windowservices/commondialog.h"
#include "workspace/canvasrenderer.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class CanvasWidget;
class Form4;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QUndoStack;
class WindowServices;
struct ProgramState;

// The main window: toolbar, status label, canvas, menu bar and the canvas's
// context menu. It forwards every command to the subsystem that does the
// work. Control and handler names are the program's established ones.
class Form1 final : public QMainWindow {
    Q_OBJECT
public:
    Form1(ProgramState& state, WindowServices& services, QWidget* parent = nullptr);
    ~Form1() override;

    // Runs before the window is first shown: asks for the role, and ends the
    // program when none is accepted (check services().programEnded()).
    void Form_Load();

    // A short text where the status stands, for 5 seconds.
    void showNote(const QString& text);

    // Fits the canvas to the window, or says "Ай!!!" for a too small window.
    void Form_Resize();
    // Runs at every pointer move over the canvas.
    void RefreshStatus();

    // Toolbar and menu commands.
    void Command21_Click();
    void Command20_Click();
    void Command23_Click();
    void Command19_Click();
    void Command1_Click();
    void Command2_Click();
    void Command24_Click();
    void mnuavtor_Click();
    void mnuHelp_Click();
    void mnuExit_Click();
    void mnuOpenForEdit_Click();

    // Canvas pointer events, positions in twips; button 1 left, 2 right, 4 middle.
    void Picture1_MouseDown(int button, int shift, float x, float y);
    void Picture1_MouseMove(int button, int shift, float x, float y);
    void Picture1_MouseUp(int button, int shift, float x, float y);

    // The window's outer size in twips: the whole window the program draws,
    // menu bar included; decorations belong to the window manager.
    double outerWidthTwips() const;
    double outerHeightTwips() const;
    double innerWidthTwips() const;
    double innerHeightTwips() const;

    ProgramState& state() { return m_state; }
    WindowServices& services() { return m_services; }
    CanvasRenderer& renderer() { return *m_renderer; }

    // Subsystems hook their work into the window through these.
    struct Handlers {
        std::function<void()> save;       // Command21, after its tool tip
        std::function<void()> clear;      // Command20, after its tool tip
        std::function<void()> load;       // Command23, after its tool tip
        std::function<void()> check;      // Command1, after its tool tip
        std::function<void()> grade;      // Command2, after its tool tip
        std::function<void()> about;      // Command19 and mnuavtor
        std::function<void()> help;       // mnuHelp
        std::function<void()> openForEdit; // mnuOpenForEdit
        std::function<void(int, int, float, float)> mouseDown;
        std::function<void(int, int, float, float)> mouseMove; // after RefreshStatus
        std::function<void(int, int, float, float)> mouseUp;
    };
    Handlers handlers;

    // Controls.
    QFrame* Frame1;
    QFrame* Frame2;
    QFrame* Frame3;
    QFrame* Frame4;
    QPushButton* Command21;
    QPushButton* Command20;
    QPushButton* Command23;
    QPushButton* Command19;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command24;
    QLabel* Label1;
    CanvasWidget* Picture1;
    CommonDialog CommonDialog1;

    // Places the history's own undo and redo actions ("mnuUndo", "mnuRedo")
    // at the top of mnuEdit, with their keys.
    void placeHistory(QUndoStack& history);

    // Menus.
    QMenu* mnuEdit;             // "Правка": undo and redo, then opening for editing
    QAction* mnuUndo = nullptr; // "Отменить", "Отменить: добавить атом", ...
    QAction* mnuRedo = nullptr; // "Повторить", ...
    // "Открыть для правки…": a library's molecule drawn with its bonds, for
    // a teacher to review and change; hidden for a student.
    QAction* mnuOpenForEdit;
    // «Рисунок»: save, copy and print the molecule's picture; enabled while
    // there are atoms. mnuPrint is in the menu only where printing is built.
    QMenu* mnuPicture;
    QAction* mnuSavePicture;
    QAction* mnuCopyPicture;
    QAction* mnuPrint;
    // «Молекула»: molecules in and out through the chemistry module; the
    // first two and the last for a teacher only.
    QMenu* mnuMolecule;
    QAction* mnuFromSmiles;
    QAction* mnuImportMdl;
    QAction* mnuExportMol;
    QAction* mnuCopySmiles;
    QAction* mnuExportSdf;
    QAction* mnuavtor;
    QAction* mnuHelp;
    QAction* mnuExit;
    QMenu* mnu1;
    QAction* mnu13a;
    QAction* mnu11;
    QAction* mnu12;
    QAction* mnu13b;
    QAction* mnu13c;
    QAction* mnu15;
    QAction* mnu14;

    // Start size, rounded twips, read by the load handler.
    int32_t InitialWidth = 0;
    int32_t InitialHeight = 0;
    // Points and number of checks of this run.
    int16_t Score = 0;
    int16_t Attempts = 0;

    // "Количество баллов:" and the points, a blank in place of a plus sign.
    static QString scoreText(int16_t score);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* makePictureButton(QWidget* parent, const char* name, int x, int y, const QString& toolTip,
                                   const QString& accessibleName);
    void createMenus();

    ProgramState& m_state;
    WindowServices& m_services;
    std::unique_ptr<CanvasRenderer> m_renderer;
    QPointer<Form4> m_form4;
    static constexpr int NoteTime = 5000; // ms
    QElapsedTimer m_noteShown; // since showNote; invalid when no note stands
    QString m_noteText;
};
