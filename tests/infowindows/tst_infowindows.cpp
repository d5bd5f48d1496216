/*
 * Tests InfoWindows, which holds an about window (Form2) and a help window (FrmHelp), creates each
 * on its first show with the given owner as parent, and shows it through the services' modal call.
 * A window left by its close button is only hidden, and the next show reuses it with its edits and
 * scroll position. A window closed by its close box is destroyed, and the next show builds a new
 * one in its designed state. RefusingOpener fails every link open, so the message the about window
 * shows for that can be checked.
 */
#include "buildinfo.h"
#include "infowindows/documentopener.h"
#include "infowindows/form2.h"
#include "infowindows/frmhelp.h"
#include "infowindows/infowindows.h"
#include "infowindows/linklabel.h"
#include "support/fakeservices.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

class RefusingOpener final : public DocumentOpener {
public:
    // Every request gets the same fixed return code; createdAtFirstShowingOverTheOwner expects
    // Form2 to answer it with a single message.
    int32_t open(const QString&, const QString&, const QString&, const QString&, int) override { return 31; }
};

QString shownHelp()
{
    // The help text as the box shows it, with LF line ends, for comparing a newly built window.
    return FrmHelp::helpText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

class TestInfoWindows : public QObject {
    Q_OBJECT
private slots:
    void createdAtFirstShowingOverTheOwner();
    void closeButtonKeepsTheWindow_data();
    void closeButtonKeepsTheWindow();
    void closeBoxDiscardsTheWindow_data();
    void closeBoxDiscardsTheWindow();
};

void TestInfoWindows::createdAtFirstShowingOverTheOwner()
{
    FakeServices services;
    RefusingOpener opener;
    QWidget owner;
    InfoWindows windows(services, &owner, opener);
    // Neither window exists before its first show.
    QVERIFY(!windows.about());
    QVERIFY(!windows.help());

    windows.showAbout();
    QVERIFY(windows.about());
    QCOMPARE(windows.about()->parentWidget(), &owner);
    windows.showHelp();
    QVERIFY(windows.help());
    QCOMPARE(windows.help()->parentWidget(), &owner);
    // Both shows go through the modal call, recorded in order.
    QCOMPARE(services.modalShown.size(), 2);
    QCOMPARE(services.modalShown[0].data(), static_cast<QWidget*>(windows.about()));
    QCOMPARE(services.modalShown[1].data(), static_cast<QWidget*>(windows.help()));

    // The links of the kept window go to the opener it was given.
    windows.about()->Label7_Click();
    QCOMPARE(services.messages, QStringList { QStringLiteral("Для расширения не найдено ассоциации!") });
}

void TestInfoWindows::closeButtonKeepsTheWindow_data()
{
    QTest::addColumn<bool>("about");
    QTest::newRow("Form2") << true;
    QTest::newRow("FrmHelp") << false;
}

void TestInfoWindows::closeButtonKeepsTheWindow()
{
    QFETCH(bool, about);
    FakeServices services;
    RefusingOpener opener;
    InfoWindows windows(services, nullptr, opener);
    // -1 marks a scroll value that was never read.
    int scrolledTo = -1;

    // GIVEN a window changed while shown and then hidden by "Закрыть"
    services.modalActions.push_back([&](QWidget* w) {
        w->show();
        QCoreApplication::processEvents();
        if (auto* form = qobject_cast<Form2*>(w)) {
            form->Label9->setText(QStringLiteral("changed@example.org"));
            QTest::mouseClick(form->Command1, Qt::LeftButton);
        } else if (auto* help = qobject_cast<FrmHelp*>(w)) {
            help->Text1->appendPlainText(QStringLiteral("typed"));
            QScrollBar* bar = help->Text1->verticalScrollBar();
            // Half the maximum leaves the view neither at the top nor at the end, so a restored
            // position is distinguishable from a reset one.
            bar->setValue(bar->maximum() / 2);
            scrolledTo = bar->value();
            QTest::mouseClick(help->Command1, Qt::LeftButton);
        }
    });
    QWidget* first = nullptr;
    if (about) {
        windows.showAbout();
        first = windows.about();
    } else {
        windows.showHelp();
        first = windows.help();
    }
    QVERIFY(first);
    // Closing by the button leaves the window existing but hidden.
    QVERIFY(!first->isVisible());
    QCOMPARE(services.hidden.size(), 1);

    // WHEN it is shown again THEN it is the same window, as it was left
    int scrolledAtReopen = -2;
    services.modalActions.push_back([&](QWidget* w) {
        w->show();
        QCoreApplication::processEvents();
        if (auto* help = qobject_cast<FrmHelp*>(w))
            scrolledAtReopen = help->Text1->verticalScrollBar()->value();
        w->hide();
    });
    if (about) {
        windows.showAbout();
        QCOMPARE(static_cast<QWidget*>(windows.about()), first);
        QCOMPARE(windows.about()->Label9->text(), QStringLiteral("changed@example.org"));
    } else {
        windows.showHelp();
        QCOMPARE(static_cast<QWidget*>(windows.help()), first);
        QVERIFY(windows.help()->Text1->toPlainText().endsWith(QStringLiteral("typed")));
        // A positive value shows the scroll really moved, so the equality below proves the
        // position was kept.
        QVERIFY(scrolledTo > 0);
        QCOMPARE(scrolledAtReopen, scrolledTo);
    }
}

void TestInfoWindows::closeBoxDiscardsTheWindow_data()
{
    QTest::addColumn<bool>("about");
    QTest::newRow("Form2") << true;
    QTest::newRow("FrmHelp") << false;
}

void TestInfoWindows::closeBoxDiscardsTheWindow()
{
    QFETCH(bool, about);
    FakeServices services;
    RefusingOpener opener;
    QWidget owner;
    InfoWindows windows(services, &owner, opener);

    // GIVEN a window changed while shown and then closed by its close box
    QPointer<QWidget> first;
    services.modalActions.push_back([&](QWidget* w) {
        first = w;
        w->show();
        if (auto* form = qobject_cast<Form2*>(w))
            form->Label9->setText(QStringLiteral("changed@example.org"));
        else if (auto* help = qobject_cast<FrmHelp*>(w))
            help->Text1->appendPlainText(QStringLiteral("typed"));
        // close() goes the close-box way, unlike the button click in closeButtonKeepsTheWindow.
        w->close();
    });
    about ? windows.showAbout() : windows.showHelp();

    // THEN it is gone, and the next showing creates it anew in its designed state
    QVERIFY(!first);
    // Both accessors return null after the close box, not only the window that was shown.
    QVERIFY(!windows.about());
    QVERIFY(!windows.help());
    about ? windows.showAbout() : windows.showHelp();
    QCOMPARE(services.modalShown.size(), 2);
    // The second recorded window is still alive, unlike the first.
    QVERIFY(services.modalShown[1]);
    if (about) {
        QVERIFY(windows.about());
        QCOMPARE(windows.about()->Label9->text(), QString::fromUtf8(MOL_MAIL));
        // The new window starts without the close-box mark left by the destroyed one.
        QVERIFY(!windows.about()->closedByBox());
    } else {
        QVERIFY(windows.help());
        QCOMPARE(windows.help()->Text1->toPlainText(), shownHelp());
        QVERIFY(!windows.help()->closedByBox());
    }
}

QTEST_MAIN(TestInfoWindows)
#include "tst_infowindows.moc"
