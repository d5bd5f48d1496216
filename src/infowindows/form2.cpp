/*
 * Builds the about window at fixed positions and sizes given in twips: a portrait, bold Tahoma
 * lines naming the program, its version and author, a frame round the contact lines, two clickable
 * links and a close button. A click on either link goes through openLink, which hands the document
 * to the injected DocumentOpener via StartDoc, redraws the link, lets events run, and passes any
 * shell failure to WindowServices as a message. Closing only asks the same services to hide the
 * window.
 */
#include "infowindows/form2.h"

#include "buildinfo.h"
#include "infowindows/documentopener.h"
#include "infowindows/fonts.h"
#include "infowindows/linklabel.h"
#include "infowindows/portraitbox.h"
#include "windowservices/iconfactory.h"
#include "windowservices/windowservices.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

const QColor Background(192, 255, 192);
const QColor Green(0, 128, 0);
const QColor Purple(128, 0, 128);
const QColor Blue(0, 0, 255);

// Every text of this window is bold; only the links add an underline.
QFont tahoma(qreal points, bool underline = false)
{
    QFont font = tahomaFont(points, true);
    font.setUnderline(underline);
    return font;
}

// Sets only the text colour role, leaving the widget's other palette colours as they were.
void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

// Labels wrap at their width and stand on the window's own background.
template <typename Label>
Label* makeLabel(QWidget* parent, const char* name, const QString& text, QRect twipRect, const QFont& font,
    const QColor& colour, Qt::Alignment align = Qt::AlignLeft)
{
    auto* label = new Label(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps the macro-supplied captions, such as the author and the mail address, from
    // being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(align | Qt::AlignTop);
    // rectFromTwips takes the four components, not a QRect, so the brace-initialised twip
    // rectangle is unpacked here.
    label->setGeometry(rectFromTwips(twipRect.x(), twipRect.y(), twipRect.width(), twipRect.height()));
    label->setFont(font);
    label->setAutoFillBackground(true);
    setTextColour(label, colour);
    return label;
}

} // namespace

Form2::Form2(WindowServices& services, DocumentOpener& opener, QWidget* owner)
    : ModalWindow(
        owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
    , m_opener(opener)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowIcon(programIcon(IconName::Tiger));
    // Position and size are fixed in twips and converted to pixels, so the window opens at the
    // same screen place each time.
    move(pixelsFromTwips(4185), pixelsFromTwips(3600));
    resize(pixelsFromTwips(7545), pixelsFromTwips(6165));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Background);
    setPalette(pal);
    setAutoFillBackground(true);

    // The frame lies beneath the lines it surrounds.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(rectFromTwips(1080, 3360, 6255, 2055));
    Shape1->setStyleSheet(
        QStringLiteral("QFrame#Shape1 { border: 1px solid rgb(0, 128, 0); background: transparent; }"));
    // Clicks on the frame pass through to whatever lies beneath it.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Picture1 = new PortraitBox(QStringLiteral(":/about/portrait.png"), this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(rectFromTwips(240, 120, 1575, 2175));

    // Label1 joins the program's name with the version from MOL_VERSION, on two lines.
    Label1 = makeLabel<QLabel>(this, "Label1",
        QStringLiteral("«Собери молекулу»\nверсия ") + QString::fromUtf8(MOL_VERSION),
        { 2280, 120, 4095, 1575 }, tahoma(20.25), Green);
    Label2 = makeLabel<QLabel>(
        this, "Label2", QStringLiteral("  Автор:"), { 3840, 2040, 1095, 375 }, tahoma(12), Green);
    Label3 = makeLabel<QLabel>(
        this, "Label3", QString::fromUtf8(MOL_AUTHOR), { 2280, 2640, 4455, 495 }, tahoma(12), Purple);
    // The run of spaces moves the last words to a line of their own.
    Label4 = makeLabel<QLabel>(this, "Label4",
        QStringLiteral("С вопросами и предложениями по работе конструктора") + QString(40, QLatin1Char(' '))
            + QStringLiteral("обращайтесь :"),
        { 1320, 3600, 5775, 855 }, tahoma(9.75), Green);
    Label5 = makeLabel<QLabel>(
        this, "Label5", QStringLiteral("E-mail:"), { 2040, 4440, 1095, 375 }, tahoma(9.75), Purple);
    Label9 = makeLabel<LinkLabel>(this, "Label9", QString::fromUtf8(MOL_MAIL), { 3360, 4440, 2895, 375 },
        tahoma(12, true), Blue, Qt::AlignHCenter);
    Label6 = makeLabel<QLabel>(
        this, "Label6", QStringLiteral("WEB:"), { 2040, 4920, 1095, 375 }, tahoma(9.75), Purple);
    Label7 = makeLabel<LinkLabel>(this, "Label7", QString::fromUtf8(MOL_WEB_CAPTION),
        { 3360, 4920, 3735, 375 }, tahoma(12, true), Blue, Qt::AlignHCenter);
    // Both link labels show a pointing hand, marking them as clickable, unlike the plain captions.
    for (LinkLabel* link : { Label9, Label7 }) {
        link->setCursor(Qt::PointingHandCursor);
        link->setToolTip(QStringLiteral("Письмо разработчику"));
    }
    connect(Label7, &LinkLabel::clicked, this, &Form2::Label7_Click);
    connect(Label9, &LinkLabel::clicked, this, &Form2::Label9_Click);

    Command1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(rectFromTwips(3720, 5520, 1215, 495));
    // Drawn in its own colour rather than the system's button face.
    Command1->setStyleSheet(QStringLiteral("QPushButton#Command1 { background-color: rgb(128, 255, 128); "
                                           "border: 2px outset rgb(128, 255, 128); }"
                                           "QPushButton#Command1:pressed { border-style: inset; }"
                                           "QPushButton#Command1:focus { border-color: rgb(96, 192, 96); }"));
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
}

QString Form2::webAddress()
{
    return QString::fromUtf8(MOL_WEB_URL);
}

int32_t Form2::StartDoc(const QString& document)
{
    return m_opener.open(QStringLiteral("Open"), document, QString(), QStringLiteral("C:\\"), 1);
}

void Form2::Label7_Click()
{
    openLink(Label7, webAddress());
}

void Form2::Label9_Click()
{
    // The mail document is the label's own caption after a mailTo: prefix, so the link opens
    // exactly the address it shows.
    openLink(Label9, QStringLiteral("mailTo:") + Label9->text());
}

void Form2::Command1_Click()
{
    // Closing is left to WindowServices, which is given this window to hide.
    m_services.hideWindow(this);
}

void Form2::openLink(QLabel* link, const QString& document)
{
    const int32_t result = StartDoc(document);
    // The link is set back to blue whether or not the open succeeded.
    setTextColour(link, Blue);
    // Shows the link at once, while the opened application may still be starting.
    for (int i = 0; i < 10; ++i) {
        link->repaint();
        m_services.pumpEvents();
    }
    // The redraw loop runs before this check, so a failed open still shows the link repainted
    // before the error message appears; any result above 32 is a success and shows nothing.
    if (result > 32)
        return;
    m_services.message(shellErrorText(result));
}
