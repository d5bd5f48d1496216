/*
 * Builds the atom picker window and turns its clicks into the symbol that is placed next. The
 * constructor draws eleven outline frames first and then the eighteen element buttons and
 * "Закрыть" over them, with every position and size given in twips and converted to pixels. Each
 * element button passes its own number to Command_Click, which writes that element's symbol into
 * the workspace's SelectedSymbol. The Elements table supplies both the buttons' places and
 * elementSymbol's answers, so its order fixes which number means which element.
 */
#include "editor/form3.h"

#include "windowservices/iconfactory.h"
#include "windowservices/windowservices.h"
#include "workspace/moleculeworkspace.h"

#include <QFrame>
#include <QPushButton>

namespace {

// Row and column are the button's cell in the grid; the table's order is the Command numbering.
struct Element {
    const char* symbol;
    int row;    // 1..3
    int column; // 1..8
};

// Command1..Command18 in order.
constexpr std::array<Element, Form3::ElementCount> Elements{{
    {"H", 1, 1},  {"He", 1, 8}, {"Li", 2, 1}, {"Be", 2, 2}, {"B", 2, 3},  {"C", 2, 4},
    {"N", 2, 5},  {"O", 2, 6},  {"F", 2, 7},  {"Ne", 2, 8}, {"Na", 3, 1}, {"Mg", 3, 2},
    {"Al", 3, 3}, {"Si", 3, 4}, {"P", 3, 5},  {"S", 3, 6},  {"Cl", 3, 7}, {"Ar", 3, 8},
}};

QString buttonStyle()
{
    // A style sheet, so that the colour shows whatever the platform style.
    return QStringLiteral("QPushButton { background-color: rgb(255, 255, 192); border: 1px solid #808080; }"
                          "QPushButton:focus { border: 1px solid #000000; }"
                          "QPushButton:pressed { background-color: rgb(230, 230, 160); }");
}

// Outline frame number n over a twips rectangle.
QFrame* makeShape(QWidget* parent, int n, int x, int y, int w, int h)
{
    auto* shape = new QFrame(parent);
    shape->setObjectName(QStringLiteral("Shape%1").arg(n));
    shape->setFrameShape(QFrame::Box);
    shape->setFrameShadow(QFrame::Plain);
    shape->setLineWidth(1);
    shape->setGeometry(rectFromTwips(x, y, w, h));
    // Only the outline: the buttons take the clicks.
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    return shape;
}

} // namespace

Form3::Form3(MoleculeWorkspace& workspace, WindowServices& services, QWidget* owner)
    : ModalWindow(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                             | Qt::WindowCloseButtonHint),
      m_ws(workspace), m_services(services)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Выбор атома"));
    setWindowIcon(programIcon(IconName::Flask));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 224, 192));
    setPalette(pal);
    move(pixelsFromTwips(5565), pixelsFromTwips(5505));
    resize(pixelsFromTwips(5070), pixelsFromTwips(2940));

    // The grid first, so that it lies beneath the buttons.
    for (int k = 1; k <= 8; ++k)
        Shapes[k - 1] = makeShape(this, k, 120 + 600 * (k - 1), 120, 615, 2055);
    // Row frame r begins at 360 + 600·r and is 4815 wide, so it spans all eight columns.
    for (int r = 0; r < 3; ++r)
        Shapes[8 + r] = makeShape(this, 9 + r, 120, 360 + 600 * r, 4815, 615);

    const QString style = buttonStyle();
    for (int n = 1; n <= ElementCount; ++n) {
        const Element& e = Elements[n - 1];
        auto* b = new QPushButton(QLatin1String(e.symbol), this);
        b->setObjectName(QStringLiteral("Command%1").arg(n));
        // Example: Na (row 3, column 1) lands at (240, 1680), inside column frame 1 (x 120..735)
        // and row frame 3 (y 1560..2175).
        b->setGeometry(rectFromTwips(240 + 600 * (e.column - 1), 480 + 600 * (e.row - 1), 375, 375));
        b->setStyleSheet(style);
        b->setAccessibleName(QLatin1String(e.symbol));
        // n is captured by value, so each button reports its own number.
        connect(b, &QPushButton::clicked, this, [this, n] { Command_Click(n); });
        m_elements[n - 1] = b;
    }
    Command19 = new QPushButton(QStringLiteral("Закрыть"), this);
    Command19->setObjectName(QStringLiteral("Command19"));
    Command19->setGeometry(rectFromTwips(1680, 2400, 1935, 375));
    Command19->setStyleSheet(style);
    connect(Command19, &QPushButton::clicked, this, &Form3::Command19_Click);

    // Focus runs from Ar down to H, then to "Закрыть"; it starts on Ar.
    for (int n = ElementCount; n > 1; --n)
        setTabOrder(m_elements[n - 1], m_elements[n - 2]);
    setTabOrder(m_elements[0], Command19);
    m_elements[ElementCount - 1]->setFocus();
}

QPushButton* Form3::elementButton(int n) const
{
    // Out-of-range numbers give null rather than indexing past the array.
    if (n < 1 || n > ElementCount)
        return nullptr;
    return m_elements[n - 1];
}

QString Form3::elementSymbol(int n)
{
    // Out-of-range numbers give an empty string.
    if (n < 1 || n > ElementCount)
        return QString();
    return QLatin1String(Elements[n - 1].symbol);
}

void Form3::Command_Click(int n)
{
    // Out-of-range numbers leave SelectedSymbol untouched instead of emptying it.
    if (n < 1 || n > ElementCount)
        return;
    m_ws.SelectedSymbol = elementSymbol(n);
}

// The window is hidden, not destroyed, so it can be shown again as it was.
void Form3::Command19_Click() { m_services.hideWindow(this); }
