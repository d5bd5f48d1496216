/*
 * Checks the help window's text and widgets against a line-by-line table of the help text it must
 * show. Lines pairs each line's words with the number of trailing spaces it must end in, and
 * expectedLine joins the two. The tests compare that table with the static FrmHelp::helpText(),
 * with the blocks of the QPlainTextEdit, and with the shown text after CRLF becomes LF. Other
 * tests check the fixed geometry, font and window flags, that long lines wrap under an always-on
 * vertical bar, that the first key after a modal show reaches the close button, and the tab order.
 * Each window test builds its own FakeServices and an unparented FrmHelp.
 */
#include "infowindows/frmhelp.h"
#include "support/fakeservices.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {

// The trailing spaces are kept as a count apart from the text, so each one is explicit in the
// table and textIsExact can check exactly which lines carry them.
struct HelpLine {
    const char* text; // without its trailing spaces
    int trailingSpaces;
};

// The help text as the program must show it, line by line.
const HelpLine Lines[] = {
    { "ЕСЛИ ВЫ ВОШЛИ КАК УЧИТЕЛЬ", 0 },
    { "I.Создание новой молекулы", 0 },
    { "   1.нажмите левой кнопкой мыши на белое окошко;", 0 },
    { "   2.в выподающем меню выберите \"выбрать атом\";", 0 },
    { "   3.выберите нужный атом в появившемся окошке;", 0 },
    { "   4.см.п.1;", 0 },
    { "   5.на этот раз выберите \"добавить атом\";", 0 },
    { "   6.между двумя атомами можно создавать связи. Двойные и одинарные. Для этого нужно навести курсор",
        1 },
    { "на один из связуемых атомов и выполнить п.1. Затем выбрать \"добавить связь\". После чего щёлкнуть",
        1 },
    { "левой кнопкой мыши на втором связуемом атоме;", 0 },
    { "   7.Вы можете удалять атомы и связи. Для этого выполните п.1 и выберите в выподающем меню нужную",
        1 },
    { "процедуру;", 0 },
    { "II.Сохранение полученной молекулы", 0 },
    { "   Это используется для того, чтобы ученики могли собрать молекулу. Нажмите на кнопку с подсказкой",
        1 },
    { "\"Сохранить\" (она возникает если долго удерживать курсор на кнопке). Затем выберите любой документ с",
        1 },
    { "расширением *.mol. Пример прилагается. Если вы хотите создать новый документ для сохранения, то", 1 },
    { "создайте текстовый документ, припишите в начало \"ЖУВ-МОЛ\" с расширением mol. Если что-то не будет",
        1 },
    { "получаться, то пришлите автору письмо. адрес указан в кнопке \"о программе\";", 0 },
    { "ЕСЛИ ВЫ ВОШЛИ КАК УЧЕНИК", 0 },
    { "I.Начало работы", 0 },
    { "   Нажмите на кнопку с подсказкой \"Загрузить\". Затем выберите нужную библиолеку, а затем выберите",
        1 },
    { "молекулу, которую собираетесь собрать.", 0 },
    { "II.Сборка молекулы", 0 },
    { "   1.можно перемещать атомы для наглядности. Для этого нажмите левой кнопкой мыши на атом и не", 1 },
    { "отпуская поводите курсором по экрану;", 0 },
    { "   2.создание связей. Нажмите правой кнопкой мыши на один из связуемых атомов и выберите в", 1 },
    { "выподающем меню \"добавить связь\". Затем щелкните на втором атоме левой кнопкой мыши.", 2 },
    { "   3.удаление связи. Наведите курсор на удаляемую связь, щёлкните правой кнопкой мыши и выберите в",
        1 },
    { "выпадающем меню \"удалить связь\";", 0 },
    { "III.Получение оценки", 0 },
    { "   1.если вы уверены в правильности собранной молекулы, то нажмите на кнопку \"проверить\"(на ней",
        1 },
    { "нарисована галочка), а затем если вы хотите посмотреь на оценку, щёлкните на кнопку с", 1 },
    { "соответствующей подсказкой.", 0 },
};

QString expectedLine(int i)
{
    // Joins the UTF-8 text with trailingSpaces spaces; for example the row with 2 yields a line
    // ending in ".  ". i must lie in 0..LineCount-1.
    return QString::fromUtf8(Lines[i].text) + QString(Lines[i].trailingSpaces, QLatin1Char(' '));
}

// std::size counts the table's rows; textIsExact pins this at 33, so adding or dropping a row
// fails there first.
constexpr int LineCount = int(std::size(Lines));

} // namespace

class TestFrmHelp : public QObject {
    Q_OBJECT
private slots:
    void textIsExact();
    void windowShowsEveryLine();
    void window();
    void longLinesWrapAndTheLastLineCanBeReached();
    void keyRightAfterOpeningPressesClose_data();
    void keyRightAfterOpeningPressesClose();
    void textComesSecondInFocusOrder();
};

void TestFrmHelp::textIsExact()
{
    QCOMPARE(LineCount, 33);
    const QString text = FrmHelp::helpText();
    // With a final CRLF, splitting on CRLF yields LineCount + 1 pieces with an empty last one,
    // which the next two checks rely on.
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    const QStringList got = text.split(QStringLiteral("\r\n"));
    QCOMPARE(got.size(), LineCount + 1);
    QCOMPARE(got.last(), QString());
    for (int i = 0; i < LineCount; ++i) {
        // A lone CR or LF would not split the text but would still leave a line that differs from
        // the table; the message names the 1-based line.
        QVERIFY2(!got[i].contains(QLatin1Char('\r')) && !got[i].contains(QLatin1Char('\n')),
            qPrintable(QStringLiteral("line %1").arg(i + 1)));
        QCOMPARE(got[i], expectedLine(i));
    }
    // The text is also compared as one string, rebuilt with CRLF after every line.
    QString expected;
    for (int i = 0; i < LineCount; ++i)
        expected += expectedLine(i) + QStringLiteral("\r\n");
    QCOMPARE(text, expected);

    // The lines that end in spaces, and the library header named in line 17.
    QList<int> spaced;
    // Collects the 1-based numbers of lines ending in a space; they must be exactly the rows with
    // a nonzero trailingSpaces.
    for (int i = 0; i < LineCount; ++i)
        if (got[i].endsWith(QLatin1Char(' ')))
            spaced.append(i + 1);
    QCOMPARE(spaced, (QList<int> { 8, 9, 11, 14, 15, 16, 17, 21, 24, 26, 27, 28, 31, 32 }));
    QVERIFY(got[26].endsWith(QStringLiteral(".  ")));
    QVERIFY(got[16].contains(QStringLiteral("\"ЖУВ-МОЛ\"")));
}

void TestFrmHelp::windowShowsEveryLine()
{
    FakeServices services;
    FrmHelp help(services, nullptr);
    // The box's document is read without showing the window.
    const QTextDocument* doc = help.Text1->document();
    // The final line end leaves an empty last line after the 33 of the text.
    QCOMPARE(doc->blockCount(), LineCount + 1);
    // The test expects each CRLF to become one block break, so block i holds line i with its
    // trailing spaces intact.
    for (int i = 0; i < LineCount; ++i)
        QCOMPARE(doc->findBlockByNumber(i).text(), expectedLine(i));
    QCOMPARE(doc->lastBlock().text(), QString());
    QCOMPARE(help.Text1->toPlainText(),
        QString(FrmHelp::helpText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TestFrmHelp::window()
{
    FakeServices services;
    FrmHelp help(services, nullptr);
    QCOMPARE(help.objectName(), QStringLiteral("FrmHelp"));
    QCOMPARE(help.windowTitle(), QStringLiteral("Help"));
    // A fixed border: the size cannot change.
    QCOMPARE(help.minimumSize(), QSize(683, 306));
    QCOMPARE(help.maximumSize(), QSize(683, 306));
    const Qt::WindowFlags flags = help.windowFlags();
    // Only the close button is offered; minimize and maximize must be absent.
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    QCOMPARE(help.Text1->objectName(), QStringLiteral("Text1"));
    QCOMPARE(help.Text1->geometry(), QRect(8, 8, 665, 257));
    QCOMPARE(help.Text1->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(help.Text1->font().pointSizeF(), 9.75);
    // The box stays editable; tst_infowindows types into it and expects the edit to survive a
    // hide.
    QVERIFY(!help.Text1->isReadOnly());
    QCOMPARE(help.Text1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(help.Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(help.Text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    QCOMPARE(help.Command1->objectName(), QStringLiteral("Command1"));
    QCOMPARE(help.Command1->text(), QStringLiteral("Закрыть"));
    QCOMPARE(help.Command1->geometry(), QRect(288, 272, 129, 25));
}

void TestFrmHelp::longLinesWrapAndTheLastLineCanBeReached()
{
    FakeServices services;
    FrmHelp help(services, nullptr);
    // The window is shown and pending events are run before the checks, which read the laid-out
    // rows and scroll-bar visibility.
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QCoreApplication::processEvents();

    QVERIFY(!help.Text1->horizontalScrollBar()->isVisible());
    QVERIFY(help.Text1->verticalScrollBar()->isVisible());
    // Line 8 is far wider than the box, so it takes more than one row.
    QVERIFY(help.Text1->document()->findBlockByNumber(7).layout()->lineCount() > 1);

    const QTextBlock last = help.Text1->document()->findBlockByNumber(LineCount - 1);
    QCOMPARE(last.text(), QStringLiteral("соответствующей подсказкой."));
    const QRect viewport = help.Text1->viewport()->rect();
    // The view starts at the top, so the last line's cursor rectangle lies outside the viewport;
    // after scrolling to the maximum it must lie inside.
    QVERIFY(!viewport.contains(help.Text1->cursorRect(QTextCursor(last))));
    QScrollBar* bar = help.Text1->verticalScrollBar();
    bar->setValue(bar->maximum());
    QVERIFY(viewport.contains(help.Text1->cursorRect(QTextCursor(last))));
}

void TestFrmHelp::keyRightAfterOpeningPressesClose_data()
{
    // The key is stored as an int and cast back to Qt::Key when clicked.
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("space") << int(Qt::Key_Space);
}

void TestFrmHelp::keyRightAfterOpeningPressesClose()
{
    QFETCH(int, key);
    FakeServices services;
    FrmHelp help(services, nullptr);
    QWidget* focused = nullptr;
    // The test expects this queued action to receive the window given to showModal and to run in
    // place of its modal wait.
    services.modalActions.push_back([&](QWidget* w) {
        w->show();
        w->activateWindow();
        // Without an active window (offscreen) the keys go where the window will put its focus.
        const bool active = QTest::qWaitForWindowActive(w, 1000);
        Q_UNUSED(active);
        focused = QApplication::focusWidget() ? QApplication::focusWidget() : w->focusWidget();
        if (focused)
            QTest::keyClick(focused, Qt::Key(key));
        // Hiding ends the show even when no widget had focus and no key was sent.
        w->hide(); // the show must end on every path
    });
    services.showModal(&help);
    // The close button must be the one that got the key; the unchanged text then shows that no key
    // reached Text1.
    QCOMPARE(focused, static_cast<QWidget*>(help.Command1));
    // Exactly one hide must be recorded, and it must be of this window.
    QCOMPARE(services.hidden.size(), 1);
    QCOMPARE(services.hidden.first().data(), &help);
    QCOMPARE(help.Text1->toPlainText(),
        QString(FrmHelp::helpText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TestFrmHelp::textComesSecondInFocusOrder()
{
    FakeServices services;
    FrmHelp help(services, nullptr);
    // Before any show the window already reports Command1 as its focus widget.
    QCOMPARE(help.focusWidget(), static_cast<QWidget*>(help.Command1));
    // Tab from Command1 must land on Text1, making the text second in focus order.
    QTest::keyClick(help.Command1, Qt::Key_Tab);
    QCOMPARE(help.focusWidget(), static_cast<QWidget*>(help.Text1));
}

QTEST_MAIN(TestFrmHelp)
#include "tst_frmhelp.moc"
