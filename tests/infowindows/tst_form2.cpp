/*
 * Tests the about window `Form2`: its layout, label texts and fonts, and the two link labels. A
 * complete left click on a link asks a `DocumentOpener` to open either the web address or
 * "mailTo:" followed by the mail caption. The link then turns blue and events are pumped ten
 * times, with a repaint before each pump. A result code of 32 or lower then produces an error
 * message. `FakeOpener` records the calls, `PaintLog` ties paints to the pump count, and on each
 * platform `ShellDocumentOpener` is tried against the real desktop or shell.
 */
#include "buildinfo.h"
#include "infowindows/documentopener.h"
#include "infowindows/form2.h"
#include "infowindows/linklabel.h"
#include "infowindows/portraitbox.h"
#include "support/fakeservices.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <limits>

namespace {

// Records every request and answers with a set result.
class FakeOpener final : public DocumentOpener {
public:
    struct Call {
        QString operation;
        QString document;
        QString parameters;
        QString directory;
        int showCommand;
    };

    // The default 42 is above 32, so rows that do not set a result get no error message.
    int32_t result = 42;
    QList<Call> calls;
    // Runs inside `open`, before the form continues, so a test can see the form's state at the
    // moment the opener is asked.
    std::function<void()> onOpen;

    int32_t open(const QString& operation, const QString& document, const QString& parameters,
        const QString& directory, int showCommand) override
    {
        calls.append({ operation, document, parameters, directory, showCommand });
        if (onOpen)
            onOpen();
        return result;
    }
};

QColor textColour(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

LinkLabel* linkNamed(Form2& form, const QString& name)
{
    // Any name other than "Label7" gives the mail link.
    return name == "Label7" ? form.Label7 : form.Label9;
}

// Notes the pump count at every paint of the watched widget.
class PaintLog final : public QObject {
public:
    // Keeps a reference, so the services must outlive the log.
    PaintLog(const FakeServices& services)
        : m_services(services)
    {
    }
    QList<int> pumpsAtPaint;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false lets the paint still reach the label. Each entry is the number of pumps
        // done before that paint.
        if (event->type() == QEvent::Paint)
            pumpsAtPaint.append(m_services.pumps);
        return false;
    }

private:
    const FakeServices& m_services;
};

// `QDesktopServices::setUrlHandler` calls `take` by name, so it must be a real slot and the class
// needs `Q_OBJECT`.
class UrlCatcher final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void take(const QUrl& url) { urls.append(url); }
};

} // namespace

class TestForm2 : public QObject {
    Q_OBJECT
private slots:
    void window();
    void labels_data();
    void labels();
    void linksLookClickable();
    void closeButtonAndBackground();
    void portrait();
    void linkClick_data();
    void linkClick();
    void documents_data();
    void documents();
    void clickOrder();
    void onlyACompleteLeftClickOpens_data();
    void onlyACompleteLeftClickOpens();
    void closeButtonHides();
#ifndef Q_OS_WIN
    void desktopOpener();
#else
    void shellOpener();
#endif
};

void TestForm2::window()
{
    FakeServices services;
    FakeOpener opener;
    Form2 form(services, opener, nullptr);
    QCOMPARE(form.objectName(), QStringLiteral("Form2"));
    QCOMPARE(form.windowTitle(), QStringLiteral("О программе"));
    // Position and size are in pixels.
    QCOMPARE(form.pos(), QPoint(279, 240));
    QCOMPARE(form.size(), QSize(503, 411));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // A sizeable border: nothing pins the size.
    QVERIFY(form.minimumSize() != form.maximumSize());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(192, 255, 192));
}

void TestForm2::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("rect"); // pixels
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("centred");

    const QColor green(0, 128, 0);
    const QColor purple(128, 0, 128);
    const QColor blue(0, 0, 255);
    // Only `Label9` and `Label7` are underlined, blue and centred; the other labels are green or
    // purple and left as laid out.
    QTest::newRow("Label1") << "Label1" << QString::fromUtf8("«Собери молекулу»\nверсия " MOL_VERSION)
                            << QRect(152, 8, 273, 105) << 20.25 << false << green << false;
    QTest::newRow("Label2") << "Label2" << QStringLiteral("  Автор:") << QRect(256, 136, 73, 25) << 12.0
                            << false << green << false;
    QTest::newRow("Label3") << "Label3" << QString::fromUtf8(MOL_AUTHOR) << QRect(152, 176, 297, 33) << 12.0
                            << false << purple << false;
    QTest::newRow("Label4") << "Label4"
                            << QStringLiteral("С вопросами и предложениями по работе конструктора"
                                              "                                        обращайтесь :")
                            << QRect(88, 240, 385, 57) << 9.75 << false << green << false;
    QTest::newRow("Label5") << "Label5" << QStringLiteral("E-mail:") << QRect(136, 296, 73, 25) << 9.75
                            << false << purple << false;
    QTest::newRow("Label9") << "Label9" << QString::fromUtf8(MOL_MAIL) << QRect(224, 296, 193, 25) << 12.0
                            << true << blue << true;
    QTest::newRow("Label6") << "Label6" << QStringLiteral("WEB:") << QRect(136, 328, 73, 25) << 9.75 << false
                            << purple << false;
    QTest::newRow("Label7") << "Label7" << QString::fromUtf8(MOL_WEB_CAPTION) << QRect(224, 328, 249, 25)
                            << 12.0 << true << blue << true;
}

void TestForm2::labels()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    QFETCH(qreal, points);
    QFETCH(bool, underline);
    QFETCH(QColor, colour);
    QFETCH(bool, centred);

    FakeServices services;
    FakeOpener opener;
    Form2 form(services, opener, nullptr);
    auto* label = form.findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    // Plain text keeps the captions from being read as markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->geometry(), rect);
    QCOMPARE(label->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(label->font().pointSizeF(), points);
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().underline(), underline);
    QCOMPARE(textColour(label), colour);
    QCOMPARE(label->palette().color(QPalette::Window), QColor(192, 255, 192));
    QCOMPARE(bool(label->alignment() & Qt::AlignHCenter), centred);
}

void TestForm2::linksLookClickable()
{
    FakeServices services;
    FakeOpener opener;
    Form2 form(services, opener, nullptr);
    // Both links share the same cursor and tooltip, while the plain labels have no tooltip.
    for (QLabel* link : { static_cast<QLabel*>(form.Label7), static_cast<QLabel*>(form.Label9) }) {
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->toolTip(), QStringLiteral("Письмо разработчику"));
    }
    for (QLabel* plain : { form.Label1, form.Label2, form.Label3, form.Label4, form.Label5, form.Label6 })
        QVERIFY(plain->toolTip().isEmpty());
    // The document of the web link is the same site, written in full.
    QVERIFY(Form2::webAddress() != form.Label7->text());
    QCOMPARE(Form2::webAddress(), QString::fromUtf8(MOL_WEB_URL));
}

void TestForm2::closeButtonAndBackground()
{
    FakeServices services;
    FakeOpener opener;
    Form2 form(services, opener, nullptr);
    QCOMPARE(form.Command1->text(), QStringLiteral("Закрыть"));
    QCOMPARE(form.Command1->geometry(), QRect(248, 368, 81, 33));
    QCOMPARE(form.Shape1->geometry(), QRect(72, 224, 417, 137));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage();
    // Scales logical points by the device pixel ratio, so the sampled pixels land in the right
    // place on high-DPI screens.
    const qreal ratio = shot.devicePixelRatio();
    auto at = [&](QPoint p) { return QColor(shot.pixel(int(p.x() * ratio), int(p.y() * ratio))); };
    // The button's own colour inside its border, the window's colour around the controls,
    // and a green outline with the window's colour inside.
    QCOMPARE(at(form.Command1->geometry().topLeft() + QPoint(5, 5)), QColor(128, 255, 128));
    QCOMPARE(at(QPoint(3, 3)), QColor(192, 255, 192));
    QCOMPARE(at(form.Shape1->geometry().topLeft() + QPoint(40, 0)), QColor(0, 128, 0));
    QCOMPARE(at(form.Shape1->geometry().topLeft() + QPoint(4, 4)), QColor(192, 255, 192));
}

void TestForm2::portrait()
{
    FakeServices services;
    FakeOpener opener;
    Form2 form(services, opener, nullptr);
    QVERIFY(form.Picture1->hasPicture());
    QCOMPARE(form.Picture1->geometry(), QRect(16, 8, 105, 145));
    QCOMPARE(form.Picture1->lineWidth(), 1);
    // The picture fills the inside of its border one pixel to one pixel, and
    // its 2x file is exactly twice as large.
    QCOMPARE(form.Picture1->pictureSize(), QSize(103, 143));
    QCOMPARE(form.Picture1->contentsRect().size(), QSize(103, 143));
    QCOMPARE(QImage(QStringLiteral(":/about/portrait@2x.png")).size(), QSize(206, 286));
}

void TestForm2::linkClick_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message"); // empty: none

    const QString unknown = QStringLiteral("Неизвестная ошибка!");
    // Each listed code 2..32 has its own text. Other codes of 32 or lower, including 0, 1 and
    // negatives, get the generic text, and codes above 32 give no message. The 23 codes are
    // repeated for each link, making 46 rows named like "Label9 31".
    const QList<QPair<int, QString>> codes = {
        { 2, QStringLiteral("Файл не найден!") },
        { 3, QStringLiteral("Путь не найден!") },
        { 5, QStringLiteral("Доступ запрещен!") },
        { 8, QStringLiteral("Не хватает памяти!") },
        { 11, QStringLiteral("Неверный формат EXE-файла или испорчен образ EXE-файла в памяти!") },
        { 26, QStringLiteral("Произошло нарушение защиты для разд. ресурса!") },
        { 27, QStringLiteral("Неполная или неверная ассоциация для файла!") },
        { 28, QStringLiteral("Истек тайм-аут у сервера DDE!") },
        { 29, QStringLiteral("Неудачное завершение DDE-транзакции!") },
        { 30, QStringLiteral("Сервер DDE занят!") },
        { 31, QStringLiteral("Для расширения не найдено ассоциации!") },
        { 32, QStringLiteral("DLL не найдена!") },
        { 0, unknown },
        { 1, unknown },
        { 4, unknown },
        { 6, unknown },
        { 12, unknown },
        { 25, unknown },
        { -1, unknown },
        { std::numeric_limits<int32_t>::min(), unknown },
        { 33, QString() },
        { 42, QString() },
        { std::numeric_limits<int32_t>::max(), QString() },
    };
    for (const QString& link : { QStringLiteral("Label7"), QStringLiteral("Label9") })
        for (const auto& [code, text] : codes)
            QTest::addRow("%s %d", qPrintable(link), code) << link << code << text;
}

void TestForm2::linkClick()
{
    QFETCH(QString, link);
    QFETCH(int, result);
    QFETCH(QString, message);

    FakeServices services;
    FakeOpener opener;
    opener.result = result;
    Form2 form(services, opener, nullptr);
    LinkLabel* label = linkNamed(form, link);
    QTest::mouseClick(label, Qt::LeftButton);

    QCOMPARE(opener.calls.size(), 1);
    const FakeOpener::Call call = opener.calls.first();
    QCOMPARE(call.operation, QStringLiteral("Open"));
    QCOMPARE(call.document,
        link == "Label7" ? QString::fromUtf8(MOL_WEB_URL) : QStringLiteral("mailTo:") + form.Label9->text());
    QCOMPARE(call.parameters, QString());
    QCOMPARE(call.directory, QStringLiteral("C:\\"));
    QCOMPARE(call.showCommand, 1);

    QCOMPARE(services.messages, message.isEmpty() ? QStringList() : QStringList { message });
    // The ten pumps happen whether the open succeeded or not.
    QCOMPARE(services.pumps, 10);
    QCOMPARE(textColour(label), QColor(0, 0, 255));
    // The window stays open whatever the shell said.
    QVERIFY(services.hidden.isEmpty());
    // `StartDoc` hands back the opener's result unchanged.
    QCOMPARE(form.StartDoc(QStringLiteral("x")), result);
}

void TestForm2::documents_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("document");

    // The mail caption is used exactly as written, spaces and all, and an empty caption still
    // gives "mailTo:".
    QTest::newRow("mail with a trailing space") << "Label9"
                                                << "teacher@example.org "
                                                << "mailTo:teacher@example.org ";
    QTest::newRow("mail with leading spaces") << "Label9"
                                              << "  a@b.example"
                                              << "mailTo:  a@b.example";
    QTest::newRow("empty mail caption") << "Label9"
                                        << ""
                                        << "mailTo:";
    QTest::newRow("web ignores its caption") << "Label7"
                                             << "another.example.org" << QString::fromUtf8(MOL_WEB_URL);
}

void TestForm2::documents()
{
    QFETCH(QString, link);
    QFETCH(QString, caption);
    QFETCH(QString, document);

    FakeServices services;
    FakeOpener opener;
    Form2 form(services, opener, nullptr);
    linkNamed(form, link)->setText(caption);
    // Calls the click handlers directly, skipping mouse handling, so only how the document is
    // built is tested.
    if (link == "Label7")
        form.Label7_Click();
    else
        form.Label9_Click();
    QCOMPARE(opener.calls.size(), 1);
    QCOMPARE(opener.calls.first().document, document);
}

void TestForm2::clickOrder()
{
    FakeServices services;
    FakeOpener opener;
    opener.result = 31;
    Form2 form(services, opener, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Flushes the paints from showing the window before the log is installed, so only paints
    // caused by the click are counted.
    QCoreApplication::processEvents();

    // GIVEN a mail link drawn in another colour
    QPalette pal = form.Label9->palette();
    // A red start makes the later change to blue observable.
    pal.setColor(QPalette::WindowText, Qt::red);
    form.Label9->setPalette(pal);
    PaintLog log(services);
    form.Label9->installEventFilter(&log);
    QColor colourAtOpen;
    int paintsAtOpen = -1;
    opener.onOpen = [&] {
        colourAtOpen = textColour(form.Label9);
        paintsAtOpen = int(log.pumpsAtPaint.size());
    };
    int pumpsAtMessage = -1;
    int paintsAtMessage = -1;
    services.onMessage = [&](const QString&) {
        pumpsAtMessage = services.pumps;
        paintsAtMessage = int(log.pumpsAtPaint.size());
    };

    // WHEN it is clicked
    QTest::mouseClick(form.Label9, Qt::LeftButton);

    // THEN the shell is asked first, then the link turns blue and is repainted
    // before each of ten pumps, and the message comes last
    QCOMPARE(colourAtOpen, QColor(Qt::red));
    // No paint has happened yet when the shell is asked, so the colour changes after the open and
    // not before it.
    QCOMPARE(paintsAtOpen, 0);
    // One paint before each pump, numbered 0..9.
    QCOMPARE(log.pumpsAtPaint, (QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    QCOMPARE(textColour(form.Label9), QColor(0, 0, 255));
    // The error message waits until all ten pumps and paints are done.
    QCOMPARE(pumpsAtMessage, 10);
    QCOMPARE(paintsAtMessage, 10);
    QCOMPARE(services.messages, QStringList { QStringLiteral("Для расширения не найдено ассоциации!") });
}

void TestForm2::onlyACompleteLeftClickOpens_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("release"); // relative to the label's centre
    QTest::addColumn<int>("opens");

    QTest::newRow("left click") << int(Qt::LeftButton) << QPoint(0, 0) << 1;
    // Releasing 500 pixels away is outside the label, so the press is cancelled and nothing opens.
    QTest::newRow("released elsewhere") << int(Qt::LeftButton) << QPoint(500, 500) << 0;
    QTest::newRow("right click") << int(Qt::RightButton) << QPoint(0, 0) << 0;
}

void TestForm2::onlyACompleteLeftClickOpens()
{
    QFETCH(int, button);
    QFETCH(QPoint, release);
    QFETCH(int, opens);

    FakeServices services;
    FakeOpener opener;
    Form2 form(services, opener, nullptr);
    const QPoint centre = form.Label7->rect().center();
    QTest::mousePress(form.Label7, Qt::MouseButton(button), {}, centre);
    QTest::mouseRelease(form.Label7, Qt::MouseButton(button), {}, centre + release);
    QCOMPARE(int(opener.calls.size()), opens);
}

void TestForm2::closeButtonHides()
{
    FakeServices services;
    FakeOpener opener;
    Form2 form(services, opener, nullptr);
    form.show();
    // The button hides the window through the services rather than closing it, and it neither
    // opens anything nor shows a message.
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    QCOMPARE(services.hidden.size(), 1);
    QCOMPARE(services.hidden.first().data(), &form);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.closedByBox());
    QVERIFY(opener.calls.isEmpty());
    QVERIFY(services.messages.isEmpty());
}

#ifndef Q_OS_WIN
void TestForm2::desktopOpener()
{
    // A registered handler stands for the desktop's mail program.
    UrlCatcher catcher;
    // The scheme is registered in lower case while the document says "mailTo:". The handler must
    // still be reached.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "take");
    ShellDocumentOpener opener;
    const int32_t opened = opener.open(QStringLiteral("Open"), QStringLiteral("mailTo:teacher@example.org"),
        QString(), QStringLiteral("C:\\"), 1);
    // Unregisters before any check can fail, so a later test never reaches this catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    // A result above 32 means success, the same rule the form uses for its messages.
    QVERIFY(opened > 32);
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls.first().scheme(), QStringLiteral("mailto"));
    QCOMPARE(catcher.urls.first().path(), QStringLiteral("teacher@example.org"));

    // Only on the offscreen platform is no mail program guaranteed; elsewhere the refusal cannot
    // be predicted, so the rest is skipped.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("only the offscreen platform is sure to refuse every document");
    const int32_t refused = opener.open(QStringLiteral("Open"), QStringLiteral("mailTo:teacher@example.org"),
        QString(), QStringLiteral("C:\\"), 1);
    // With no handler left, the opener reports code 31, which maps to the no-association text.
    QCOMPARE(refused, 31);
    QCOMPARE(shellErrorText(refused), QStringLiteral("Для расширения не найдено ассоциации!"));
}
#endif

#ifdef Q_OS_WIN
void TestForm2::shellOpener()
{
    // The shell itself answers: a missing document comes back as its own
    // "file not found", which the desktop's opener of other systems never gives.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ShellDocumentOpener opener;
    // A path inside a fresh temporary directory is sure not to exist, so the shell must answer 2.
    const int32_t got = opener.open(QStringLiteral("Open"),
        QDir::toNativeSeparators(dir.filePath("missing.txt")), QString(), QStringLiteral("C:\\"), 1);
    QCOMPARE(got, 2);
    QCOMPARE(shellErrorText(got), QStringLiteral("Файл не найден!"));
}
#endif

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
