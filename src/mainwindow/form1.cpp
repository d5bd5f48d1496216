/*
 * Builds the main window: framed rows of icon buttons, a bold label for notes and the score, the
 * menu bar, a context menu and the canvas, all placed from twip coordinates. Button clicks, menu
 * items and canvas signals reach Form1 slots, and most slots just call the matching entry in
 * handlers if it is set. The constructor does not run Form_Load: Form_Load asks for a role through
 * Form4, hides controls from a pupil and records the starting size that Form_Resize uses as a
 * lower bound. placeHistory puts undo and redo from an outside QUndoStack into the Edit menu.
 */
#include "mainwindow/form1.h"

#include "mainwindow/canvaswidget.h"
#include "mainwindow/form4.h"
#include "pictures/picturecommands.h"
#include "windowservices/iconfactory.h"
#include "windowservices/modalwindow.h"
#include "windowservices/windowservices.h"
#include "workspace/moleculeworkspace.h"
#include "workspace/numeric.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>

namespace {

// The canvas's place in the client area; the resize rule keeps these margins.
constexpr int CanvasLeft = 120;
// Form_Resize reads the canvas's real position back, so these two values matter only for the first
// placement.
constexpr int CanvasTop = 960;

// Pressed buttons are 15% darker than the given color and disabled ones 8% lighter.
QString buttonStyle(const QColor& back)
{
    return QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; border-radius: 2px; }"
                          "QPushButton:hover { border-color: #404040; }"
                          "QPushButton:pressed { background-color: %2; }"
                          "QPushButton:disabled { background-color: %3; }")
        .arg(back.name(), back.darker(115).name(), back.lighter(108).name());
}

// A negative y, as the frames use, puts the frame's top border above the client area.
QFrame* makeFrame(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(rectFromTwips(x, y, w, h));
    return frame;
}

} // namespace

Form1::Form1(ProgramState& state, WindowServices& services, QWidget* parent)
    : QMainWindow(parent), CommonDialog1(services), m_state(state), m_services(services)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Собери молекулу"));
    setWindowIcon(programIcon(IconName::Beaker));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    // Buttons take coordinates relative to their frame; at steps of 600 twips, buttons 495 twips
    // wide leave 105 twips between them.
    Frame2 = makeFrame(client, "Frame2", 360, -120, 3735, 855);
    Command21 = makePictureButton(Frame2, "Command21", 120, 240, QStringLiteral("Сохранить"), QString());
    Command20 = makePictureButton(Frame2, "Command20", 720, 240, QStringLiteral("Очистить"), QString());
    Command23 = makePictureButton(Frame2, "Command23", 1320, 240, QStringLiteral("Загрузить"), QString());
    Command19 = makePictureButton(Frame2, "Command19", 1920, 240, QStringLiteral("О программе"), QString());
    // Command1 has an accessible name but no tool tip until it is first clicked.
    Command1 = makePictureButton(Frame2, "Command1", 2520, 240, QString(), QStringLiteral("Проверить"));
    // On the window itself, over the frame's right part.
    Command2 = makePictureButton(client, "Command2", 3480, 120, QString(), QStringLiteral("Текущая оценка"));

    Frame3 = makeFrame(client, "Frame3", 4200, -120, 3615, 855);
    Label1 = new QLabel(Frame3);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(rectFromTwips(240, 240, 3135, 495));
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(12);
    labelFont.setBold(true);
    Label1->setFont(labelFont);
    Label1->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Frame4 = makeFrame(client, "Frame4", 7920, -120, 735, 855);
    Command24 = makePictureButton(Frame4, "Command24", 120, 240, QStringLiteral("Выход"), QString());

    Frame1 = new QFrame(client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::HLine);
    Frame1->setFrameShadow(QFrame::Plain);
    // A one-pixel rule along the top of the client area, 15255 twips long, far longer than the
    // starting window width of 9030 twips.
    Frame1->setGeometry(0, 0, pixelsFromTwips(15255), 1);

    Picture1 = new CanvasWidget(client);
    Picture1->move(pixelsFromTwips(CanvasLeft), pixelsFromTwips(CanvasTop));
    Picture1->setCanvasSize(QSize(pixelsFromTwips(8775), pixelsFromTwips(7335)));

    const QColor toolbarBlue(192, 192, 255);
    for (QPushButton* b : {Command21, Command20, Command23, Command19, Command24})
        b->setStyleSheet(buttonStyle(toolbarBlue));
    Command1->setStyleSheet(buttonStyle(QColor(128, 128, 255)));
    Command21->setIcon(programIcon(IconName::BookPen));
    Command20->setIcon(programIcon(IconName::PageEraser));
    Command23->setIcon(programIcon(IconName::FolderDocument));
    Command19->setIcon(programIcon(IconName::Tiger));
    Command1->setIcon(programIcon(IconName::Tick));
    Command2->setIcon(programIcon(IconName::PencilNotepad));
    Command24->setIcon(programIcon(IconName::DoorArrow));
    // Starts disabled; RefreshStatus disables it again for a pupil while Attempts is 0, and
    // nothing in this file enables it.
    Command2->setEnabled(false);
    // Raised because it overlaps Frame2, which spans 360 to 4095 twips across, while the button
    // sits at 3480.
    Command2->raise();

    createMenus();

    // Built from the workspace and the canvas surface, so Picture1 has to exist first.
    m_renderer = std::make_unique<CanvasRenderer>(m_state.Workspace, Picture1->surface());

    connect(Command21, &QPushButton::clicked, this, &Form1::Command21_Click);
    connect(Command20, &QPushButton::clicked, this, &Form1::Command20_Click);
    connect(Command23, &QPushButton::clicked, this, &Form1::Command23_Click);
    connect(Command19, &QPushButton::clicked, this, &Form1::Command19_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command24, &QPushButton::clicked, this, &Form1::Command24_Click);
    connect(Picture1, &CanvasWidget::mouseDown, this, &Form1::Picture1_MouseDown);
    connect(Picture1, &CanvasWidget::mouseMove, this, &Form1::Picture1_MouseMove);
    connect(Picture1, &CanvasWidget::mouseUp, this, &Form1::Picture1_MouseUp);

    move(pixelsFromTwips(4035), pixelsFromTwips(1710));
    resize(pixelsFromTwips(9030), pixelsFromTwips(8475));
}

Form1::~Form1() = default;

// Every button is a square of 495 twips. Without a tool tip, the accessible name comes from the
// last argument, so buttons that show only an icon are still named.
QPushButton* Form1::makePictureButton(QWidget* parent, const char* name, int x, int y, const QString& toolTip,
                                      const QString& accessibleName)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(rectFromTwips(x, y, 495, 495));
    button->setIconSize(QSize(25, 25));
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip.isEmpty() ? accessibleName : toolTip);
    return button;
}

void Form1::createMenus()
{
    QMenuBar* bar = menuBar();
    mnuEdit = bar->addMenu(QStringLiteral("Правка"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuOpenForEdit = mnuEdit->addAction(QStringLiteral("Открыть для правки…"));
    mnuOpenForEdit->setObjectName(QStringLiteral("mnuOpenForEdit"));
    mnuOpenForEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(mnuOpenForEdit, &QAction::triggered, this, &Form1::mnuOpenForEdit_Click);
    mnuPicture = bar->addMenu(QStringLiteral("Рисунок"));
    mnuPicture->setObjectName(QStringLiteral("mnuPicture"));
    mnuSavePicture = mnuPicture->addAction(QStringLiteral("Сохранить рисунок…"));
    mnuSavePicture->setObjectName(QStringLiteral("mnuSavePicture"));
    mnuCopyPicture = mnuPicture->addAction(QStringLiteral("Копировать рисунок"));
    mnuCopyPicture->setObjectName(QStringLiteral("mnuCopyPicture"));
    mnuCopyPicture->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // mnuPrint belongs to the window and is put in the menu only where printing is available, so
    // its pointer is valid on every build and the loop below can disable it without a check.
    mnuPrint = new QAction(QStringLiteral("Печать…"), this);
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    if (PictureCommands::printingAvailable())
        mnuPicture->addAction(mnuPrint);
    for (QAction* a : {mnuSavePicture, mnuCopyPicture, mnuPrint})
        a->setEnabled(false);
    mnuMolecule = bar->addMenu(QStringLiteral("Молекула"));
    mnuMolecule->setObjectName(QStringLiteral("mnuMolecule"));
    // No triggered connection is made for these items in this file; the same holds for the context
    // menu items below.
    auto moleculeItem = [this](const char* name, const QString& caption) {
        QAction* a = mnuMolecule->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuFromSmiles = moleculeItem("mnuFromSmiles", QStringLiteral("Из SMILES…"));
    mnuImportMdl = moleculeItem("mnuImportMdl", QStringLiteral("Импорт из файла MOL/SDF…"));
    mnuMolecule->addSeparator();
    mnuExportMol = moleculeItem("mnuExportMol", QStringLiteral("Экспорт в файл MOL…"));
    mnuCopySmiles = moleculeItem("mnuCopySmiles", QStringLiteral("Копировать SMILES"));
    mnuExportSdf = moleculeItem("mnuExportSdf", QStringLiteral("Экспорт библиотеки в SDF…"));

    mnuJournal = bar->addMenu(QStringLiteral("Журнал"));
    mnuJournal->setObjectName(QStringLiteral("mnuJournal"));
    mnuOpenJournal = mnuJournal->addAction(QStringLiteral("Открыть журнал…"));
    mnuOpenJournal->setObjectName(QStringLiteral("mnuOpenJournal"));
    mnuOpenJournal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    connect(mnuOpenJournal, &QAction::triggered, this, &Form1::mnuOpenJournal_Click);

    mnuavtor = bar->addAction(QStringLiteral("О программе"));
    mnuavtor->setObjectName(QStringLiteral("mnuavtor"));
    mnuHelp = bar->addAction(QStringLiteral("Помощь"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuExit = bar->addAction(QStringLiteral("Выход"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    connect(mnuavtor, &QAction::triggered, this, &Form1::mnuavtor_Click);
    connect(mnuHelp, &QAction::triggered, this, &Form1::mnuHelp_Click);
    connect(mnuExit, &QAction::triggered, this, &Form1::mnuExit_Click);

    // Never in the menu bar: it serves only as the canvas's context menu.
    mnu1 = new QMenu(QStringLiteral("Добавить"), this);
    mnu1->setObjectName(QStringLiteral("mnu1"));
    auto item = [this](const char* name, const QString& caption) {
        QAction* a = mnu1->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnu13a = item("mnu13a", QStringLiteral("выбрать атом"));
    mnu11 = item("mnu11", QStringLiteral("добавить атом"));
    mnu12 = item("mnu12", QStringLiteral("добавить связь(1)"));
    mnu13b = item("mnu13b", QStringLiteral("добавить связь(2)"));
    mnu13c = item("mnu13c", QStringLiteral("добавить связь(3)"));
    mnu15 = item("mnu15", QStringLiteral("удалить связь"));
    mnu14 = item("mnu14", QStringLiteral("удалить атом"));
}

// Needs createMenus to have run first, since it fills mnuEdit.
void Form1::placeHistory(QUndoStack& history)
{
    mnuUndo = history.createUndoAction(mnuEdit);
    mnuUndo->setObjectName(QStringLiteral("mnuUndo"));
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = history.createRedoAction(mnuEdit);
    mnuRedo->setObjectName(QStringLiteral("mnuRedo"));
    mnuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    // The stack keeps the enabled state and sets a text of its own; ours is
    // set after it: the verb alone, or the verb and the step's name.
    auto caption = [](QAction* action, const QString& verb) {
        // For a step named "move atom", the Undo item reads "Отменить: move atom"; an empty step
        // name leaves the verb alone.
        return [action, verb](const QString& step) {
            action->setText(step.isEmpty() ? verb : verb + QStringLiteral(": ") + step);
        };
    };
    const auto undoCaption = caption(mnuUndo, QStringLiteral("Отменить"));
    const auto redoCaption = caption(mnuRedo, QStringLiteral("Повторить"));
    undoCaption(history.undoText());
    redoCaption(history.redoText());
    // The action is the context object, so these connections end once the action is destroyed.
    connect(&history, &QUndoStack::undoTextChanged, mnuUndo, undoCaption);
    connect(&history, &QUndoStack::redoTextChanged, mnuRedo, redoCaption);

    // First in the menu, above whatever else it holds.
    QAction* first = mnuEdit->actions().value(0);
    // With a null anchor insertActions appends, so an empty menu still gets both items; a
    // separator is added only when an item follows them.
    mnuEdit->insertActions(first, {mnuUndo, mnuRedo});
    if (first)
        mnuEdit->insertSeparator(first);
}

// Twips here are the window's pixel size times TwipsPerPixel; the inner width is the same as the
// outer one.
double Form1::outerWidthTwips() const { return width() * TwipsPerPixel; }
double Form1::outerHeightTwips() const { return height() * TwipsPerPixel; }
double Form1::innerWidthTwips() const { return width() * TwipsPerPixel; }

double Form1::innerHeightTwips() const
{
    const QMenuBar* bar = menuBar();
    // The bar counts only when it is drawn inside the window. A height of 1 or less means it has
    // not been laid out yet, and then its size hint is used; a 600-pixel window with a 22-pixel
    // bar gives 578 pixels of inner height, or 8670 twips at 15 to a pixel.
    const int barHeight = (bar && !bar->isNativeMenuBar() && !bar->isHidden())
                              ? (bar->height() > 1 ? bar->height() : bar->sizeHint().height())
                              : 0;
    return (height() - barHeight) * TwipsPerPixel;
}

void Form1::Form_Load()
{
    MoleculeWorkspace& ws = m_state.Workspace;
    ws.ChoiceCancelled = 0;

    // A pupil is asked for a name; that window's close box leads back here.
    for (;;) {
        // Form4 is made once and shown again on every pass through the loop.
        if (!m_form4)
            m_form4 = new Form4(m_state.Run, m_services, this);
        showModalKeeping(m_services, m_form4);

        // No role was chosen, so the program ends and the rest of the setup is skipped.
        if (m_state.Run.RoleChosen == 0) {
            m_services.endProgram();
            return;
        }
        // A teacher, or a run with no askName handler, goes straight on. A pupil who declines the
        // name question has the role cleared and sees Form4 again.
        if (m_state.Run.IsTeacher != 0 || !handlers.askName || handlers.askName())
            break;
        m_state.Run.RoleChosen = 0;
    }

    // These are recorded only after a role is chosen. The atom radius is 3% of the width: a window
    // of 9030 twips gives 270.9.
    InitialWidth = numeric::roundToInt32(outerWidthTwips());
    InitialHeight = numeric::roundToInt32(outerHeightTwips());
    ws.AtomRadius = numeric::toSingle(double(InitialWidth) * 0.03);

    // A pupil loses save and clear, atom deletion, editing, the journal and the import and export
    // items.
    if (m_state.Run.IsTeacher == 0) {
        Command21->hide();
        Command20->hide();
        mnu14->setEnabled(false);
        mnuOpenForEdit->setEnabled(false);
        mnuOpenForEdit->setVisible(false);
        mnuOpenJournal->setEnabled(false);
        mnuJournal->menuAction()->setVisible(false);
        for (QAction* a : {mnuFromSmiles, mnuImportMdl, mnuExportSdf}) {
            a->setEnabled(false);
            a->setVisible(false);
        }
    }
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void Form1::Form_Resize()
{
    const double h = outerHeightTwips();
    const double w = outerWidthTwips();
    // One twip of slack absorbs rounding. If either side is below its starting size, the canvas
    // keeps its size and a message appears.
    if (h >= double(InitialHeight) - 1.0 && w >= double(InitialWidth) - 1.0) {
        const double left = Picture1->x() * TwipsPerPixel;
        const double top = Picture1->y() * TwipsPerPixel;
        // The left margin is kept on the right and at the bottom too: with an inner width of 9030
        // twips and a left of 120, the canvas gets 8790 twips, or 586 pixels at 15 to a pixel.
        // Division truncates, and qMax keeps each side at least 1 pixel.
        const double canvasWidth = innerWidthTwips() - 2.0 * left;
        const double canvasHeight = innerHeightTwips() - top - left;
        Picture1->setCanvasSize(QSize(qMax(1, int(canvasWidth / TwipsPerPixel)),
                                      qMax(1, int(canvasHeight / TwipsPerPixel))));
    } else {
        m_services.message(QStringLiteral("Ай!!!"));
    }
}

QString Form1::scoreText(int16_t score)
{
    // A negative number's minus sign takes the place of the space: 5 gives "Количество баллов: 5",
    // while -3 gives "Количество баллов:-3".
    const QString number = score < 0 ? QString::number(score) : QStringLiteral(" ") + QString::number(score);
    return QStringLiteral("Количество баллов:") + number;
}

void Form1::showNote(const QString& text)
{
    m_noteText = text;
    Label1->setText(text);
    Label1->setToolTip(text);
    // Each note restarts the shared timer, so a timeout left over from an earlier note finds too
    // little time passed and does nothing. Only the timeout of the latest note clears the label,
    // and only if the label still shows that note.
    m_noteShown.start();
    QTimer::singleShot(NoteTime, this, [this] {
        if (m_noteShown.isValid() && m_noteShown.hasExpired(NoteTime - 1)) {
            m_noteShown.invalidate();
            Label1->setToolTip(QString());
            if (Label1->text() == m_noteText)
                Label1->clear();
            RefreshStatus();
        }
    });
}

void Form1::RefreshStatus()
{
    const MoleculeWorkspace& ws = m_state.Workspace;
    const RunWide& run = m_state.Run;
    // Enabled when atoms exist or whenever IsTeacher is not 0, which includes -1.
    Command1->setEnabled(ws.AtomCount != 0 || run.IsTeacher != 0);
    if (run.IsTeacher == -1) {
        Command23->hide();
        Command1->hide();
        Command2->hide();
    }
    // While a note is younger than NoteTime the label keeps it. After that, the chosen atom is
    // shown, and for a pupil the score replaces it at once.
    if (m_noteShown.isValid() && !m_noteShown.hasExpired(NoteTime))
        return;
    if (!ws.SelectedSymbol.isEmpty())
        Label1->setText(QStringLiteral("Выбран атом ") + ws.SelectedSymbol);
    if (run.IsTeacher == 0) {
        Label1->setText(scoreText(Score));
        if (Attempts == 0)
            Command2->setEnabled(false);
    }
}

void Form1::Command21_Click()
{
    // Each click sets the button's tool tip again before the handler runs; the other buttons below
    // do the same.
    Command21->setToolTip(QStringLiteral("Сохранить"));
    if (handlers.save)
        handlers.save();
}

void Form1::Command20_Click()
{
    Command20->setToolTip(QStringLiteral("Очистить"));
    if (handlers.clear)
        handlers.clear();
}

void Form1::Command23_Click()
{
    Command23->setToolTip(QStringLiteral("Загрузить"));
    if (handlers.load)
        handlers.load();
}

void Form1::Command19_Click()
{
    if (handlers.about)
        handlers.about();
    Command19->setToolTip(QStringLiteral("О программе"));
}

void Form1::Command1_Click()
{
    Command1->setToolTip(QStringLiteral("Проверить"));
    if (handlers.check)
        handlers.check();
}

void Form1::Command2_Click()
{
    Command2->setToolTip(QStringLiteral("Текущая оценка"));
    if (handlers.grade)
        handlers.grade();
}

void Form1::Command24_Click()
{
    Command24->setToolTip(QStringLiteral("Выход"));
    leave();
}

void Form1::mnuavtor_Click()
{
    if (handlers.about)
        handlers.about();
}

void Form1::mnuHelp_Click()
{
    if (handlers.help)
        handlers.help();
}

void Form1::mnuExit_Click() { leave(); }

// The leaving handler runs at most once, whether exit comes from the button, the menu or the close
// box, while endProgram is called every time.
void Form1::leave()
{
    if (!m_left && handlers.leaving) {
        m_left = true;
        handlers.leaving();
    }
    m_services.endProgram();
}

void Form1::mnuOpenJournal_Click()
{
    if (handlers.openJournal)
        handlers.openJournal();
}

void Form1::ensureCorner()
{
    // lblPupil marks that the corner has been built, so the labels are made only once.
    if (lblPupil)
        return;
    auto* corner = new QWidget(menuBar());
    corner->setObjectName(QStringLiteral("pupilCorner"));
    auto* layout = new QHBoxLayout(corner);
    layout->setContentsMargins(4, 0, 6, 0);
    lblJournalNote = new QLabel(corner);
    lblJournalNote->setObjectName(QStringLiteral("lblJournalNote"));
    // Kept out of sight: the menu bar has no room for a note beside the name,
    // so the note shows in the status line.
    lblJournalNote->hide();
    lblPupil = new QLabel(corner);
    lblPupil->setObjectName(QStringLiteral("lblPupil"));
    layout->addWidget(lblJournalNote);
    layout->addWidget(lblPupil);
    menuBar()->setCornerWidget(corner, Qt::TopRightCorner);
}

void Form1::showPupil(const QString& text)
{
    ensureCorner();
    // A long name must not push the menus out of the bar.
    lblPupil->setText(QFontMetrics(lblPupil->font()).elidedText(text, Qt::ElideRight, 160));
    lblPupil->setToolTip(text);
}

void Form1::showJournalNote(const QString& text)
{
    ensureCorner();
    lblJournalNote->setText(text);
    lblJournalNote->setToolTip(text);
    // The note also goes to Label1 through showNote, where it holds for NoteTime.
    showNote(text);
}

void Form1::mnuOpenForEdit_Click()
{
    if (handlers.openForEdit)
        handlers.openForEdit();
}

void Form1::closeEvent(QCloseEvent* event)
{
    leave();
    // The close is always accepted once leave() has run.
    event->accept();
}

void Form1::Picture1_MouseDown(int button, int shift, float x, float y)
{
    if (handlers.mouseDown)
        handlers.mouseDown(button, shift, x, y);
}

void Form1::Picture1_MouseMove(int button, int shift, float x, float y)
{
    // Every move over the canvas refreshes the status first, which brings back the score or the
    // chosen atom once a note has expired.
    RefreshStatus();
    if (handlers.mouseMove)
        handlers.mouseMove(button, shift, x, y);
}

void Form1::Picture1_MouseUp(int button, int shift, float x, float y)
{
    if (handlers.mouseUp)
        handlers.mouseUp(button, shift, x, y);
}
