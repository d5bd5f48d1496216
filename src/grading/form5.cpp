/*
 * Builds the frameless grade window: four hidden grade pictures at one spot over a pale green
 * background, and an OK button. Construction shows the picture for the run's current grade, and
 * the grade command may show another later. OK hides all four pictures and then the window, so the
 * next showing starts with none visible.
 */
#include "grading/form5.h"

#include "grading/answercheck.h"
#include "windowservices/picturebox.h"
#include "windowservices/windowservices.h"
#include "workspace/moleculeworkspace.h"

#include <QPalette>
#include <QPushButton>

namespace {

// Every picture takes the same origin, so only the one made visible shows; each starts hidden.
PictureBox* makeImage(QWidget* parent, const char* name, const QString& picture, int widthTwips,
    int heightTwips, const QString& accessibleName)
{
    auto* image = new PictureBox(picture, parent);
    image->setObjectName(QLatin1String(name));
    image->setGeometry(rectFromTwips(120, 120, widthTwips, heightTwips));
    image->setAccessibleName(accessibleName);
    image->hide();
    return image;
}

} // namespace

Form5::Form5(RunWide& run, WindowServices& services, QWidget* owner)
    : ModalWindow(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_run(run)
    , m_services(services)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Form5"));
    // Position and size are given in twips and turned into pixels, as is every geometry in this
    // window.
    move(pixelsFromTwips(6855), pixelsFromTwips(3645));
    setFixedSize(pixelsFromTwips(3030), pixelsFromTwips(4605));

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 255, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    // Each picture is exactly as large as its drawing.
    Image1 = makeImage(
        this, "Image1", QStringLiteral(":/grades/grade2.png"), 2775, 3720, QStringLiteral("Оценка 2"));
    Image2 = makeImage(
        this, "Image2", QStringLiteral(":/grades/grade3.png"), 2790, 3720, QStringLiteral("Оценка 3"));
    Image3 = makeImage(
        this, "Image3", QStringLiteral(":/grades/grade4.png"), 2775, 3690, QStringLiteral("Оценка 4"));
    Image4 = makeImage(
        this, "Image4", QStringLiteral(":/grades/grade5.png"), 2790, 3720, QStringLiteral("Оценка 5"));

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(rectFromTwips(840, 4080, 1455, 375));
    // A style sheet, not the palette: most styles ignore a button's palette colour.
    Command1->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(255, 192, 128); color: black;"
                                           " border: 2px outset rgb(255, 192, 128); }"
                                           "QPushButton:pressed { border-style: inset; }"));
    connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);

    // Runs last, once all four pictures exist, since showGradeImage dereferences them.
    Form_Load();
}

void Form5::showGradeImage(int g)
{
    // gradeImageNumber maps the grade to a picture: grade 3 gives picture 2, and a number outside
    // 1..4 shows nothing.
    switch (grading::gradeImageNumber(g)) {
    case 1:
        Image1->setVisible(true);
        break;
    case 2:
        Image2->setVisible(true);
        break;
    case 3:
        Image3->setVisible(true);
        break;
    case 4:
        Image4->setVisible(true);
        break;
    default:
        break;
    }
}

void Form5::Form_Load()
{
    showGradeImage(m_run.CurrentGrade);
}

void Form5::Command1_Click()
{
    // All four are hidden, not only the shown one, since showGradeImage never hides the others.
    Image1->setVisible(false);
    Image2->setVisible(false);
    Image3->setVisible(false);
    Image4->setVisible(false);
    m_services.hideWindow(this);
}
