/*
 * Tests the main window's picture menu: where it sits in the menu bar, when its save, copy and
 * print items are enabled, what each command produces, and how each one fails. Each test builds
 * its own ProgramFixture, adds a water molecule with makeWater, and opens the menu through
 * itemStates before triggering an item. Dialogs, questions, messages and print actions go through
 * the fixture's fake services. Tests queue answers in those services beforehand and afterwards
 * check the recorded requests, the clipboard or the files in a temporary folder.
 */
#include "pictures/picturecommands.h"
#include "support/programfixture.h"
#include "windowservices/printsupport.h"
#include "workspace/moleculepicture.h"

#include "picturechecks.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#if MOL_CAN_PRINT
#include <QPrinter>
#endif
#if __has_include(<QtPrintSupport/qtprintsupportglobal.h>)
#include <QtPrintSupport/qtprintsupportglobal.h>
#endif

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using Role = ProgramFixture::Role;

namespace {

// Used to skip the read-only folder case, since folder permissions do not stop the root user from
// writing. On systems other than Unix this always returns false.
bool isSuperuser()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that is missing or cannot be opened reads as an empty array rather than failing, so
    // comparing it with expected bytes simply fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written; a short write counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The menu's items as the user finds them when it opens.
QList<bool> itemStates(Form1& f)
{
    // Emitting aboutToShow runs the menu's enabling logic for the current atoms. Between calls the
    // enabled states stay as they were, and several tests rely on that stale state. The list is
    // ordered save, copy, print.
    emit f.mnuPicture->aboutToShow();
    return { f.mnuSavePicture->isEnabled(), f.mnuCopyPicture->isEnabled(), f.mnuPrint->isEnabled() };
}

QStringList filesIn(const QString& dir)
{
    // Lists folders and hidden entries as well as files, so a leftover temporary file or folder
    // makes an exact comparison fail. The result is sorted by name.
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Qt Test runs these slots in the order they are declared; each `_data` slot supplies the rows for
// the test of the same name.
class TestPictureCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void menuBeforeTheProgramsOwnMenus();
    void itemsFollowTheAtoms_data();
    void itemsFollowTheAtoms();
    void shortcutFollowsTheAtoms();
    void copyPutsImageAndSvg();
    void saveAsChosen_data();
    void saveAsChosen();
    void dialogKeepsFolderAndType();
    void replacingAsksFirst_data();
    void replacingAsksFirst();
    void nothingWithoutAtomsOrOnCancel();
    void writeFaultKeepsTheOldFile_data();
    void writeFaultKeepsTheOldFile();
    void printsOnOnePage();
    void printWithoutPrinterSaysSo();
};

void TestPictureCommands::initTestCase()
{
    // Runs once before any test and points QStandardPaths at test locations, so remembered folders
    // and settings do not touch the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
}

void TestPictureCommands::menuBeforeTheProgramsOwnMenus()
{
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    QStringList bar;
    for (QAction* a : f.menuBar()->actions())
        bar << a->text();
    // Guards the mid call below; with fewer than six menus, the last-six slice would not line up
    // with the expected titles.
    QVERIFY(bar.size() >= 6);
    // The picture menu must be the sixth from the end, ahead of the five menus that follow it.
    QCOMPARE(bar.mid(bar.size() - 6),
        (QStringList { QStringLiteral("Рисунок"), QStringLiteral("Молекула"), QStringLiteral("Журнал"),
            QStringLiteral("О программе"), QStringLiteral("Помощь"), QStringLiteral("Выход") }));
    // The member pointer must be the very menu that a lookup by object name finds.
    QCOMPARE(f.mnuPicture, f.findChild<QMenu*>(QStringLiteral("mnuPicture")));

    QStringList names, items;
    for (QAction* a : f.mnuPicture->actions()) {
        names << a->objectName();
        items << a->text();
    }
    QStringList expectedNames { "mnuSavePicture", "mnuCopyPicture" };
    QStringList expectedItems { QStringLiteral("Сохранить рисунок…"), QStringLiteral("Копировать рисунок") };
    // The print item exists only when this build can print, so both expected lists grow together.
    if (PictureCommands::printingAvailable()) {
        expectedNames << "mnuPrint";
        expectedItems << QStringLiteral("Печать…");
    }
    QCOMPARE(names, expectedNames);
    QCOMPARE(items, expectedItems);
    QCOMPARE(f.mnuCopyPicture->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
#if defined(QT_FEATURE_printdialog) && QT_FEATURE_printdialog == 1
    // Where this Qt has the print dialog, as Debian's and the Windows one do,
    // the build has found it.
    QVERIFY(PictureCommands::printingAvailable());
#endif
}

void TestPictureCommands::itemsFollowTheAtoms_data()
{
    QTest::addColumn<Role>("role");
    QTest::newRow("student") << Role::Student;
    QTest::newRow("teacher") << Role::Teacher;
}

void TestPictureCommands::itemsFollowTheAtoms()
{
    QFETCH(Role, role);
    ProgramFixture fx(role);
    Form1& f = fx.form();
    const QList<bool> none { false, false, false };
    // The print item counts as enabled only when printing is available.
    const QList<bool> all { true, true, PictureCommands::printingAvailable() };

    QCOMPARE(itemStates(f), none);
    makeWater(fx.ws());
    QCOMPARE(itemStates(f), all);
    // Command20_Click is expected to clear the molecule; the next line checks that AtomCount is
    // zero before checking the items again.
    f.Command20_Click();
    QCOMPARE(fx.ws().AtomCount, int16_t(0));
    QCOMPARE(itemStates(f), none);
}

void TestPictureCommands::shortcutFollowsTheAtoms()
{
    // GIVEN the main window, whose menu last showed no atoms
    ProgramFixture fx(Role::Teacher, true);
    Form1& f = fx.form();
    f.activateWindow();
    // The window must be active for the simulated Ctrl+C below to reach its shortcut.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(itemStates(f), (QList<bool> { false, false, false }));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();

    // WHEN atoms arrive without the menu being opened, Ctrl+C copies them
    makeWater(fx.ws());
    // The menu was last opened with no atoms, so this checks that the shortcut looks at the
    // current atoms rather than the item's last enabled state.
    QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(clipboard->mimeData() && clipboard->mimeData()->hasImage());

    // and when they are gone again, Ctrl+C copies nothing
    clipboard->clear();
    f.Command20_Click();
    QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!clipboard->mimeData() || !clipboard->mimeData()->hasImage());
    // Pressing Ctrl+C with no atoms must pass silently, with no message box.
    QVERIFY(fx.services.messages.isEmpty());
}

void TestPictureCommands::copyPutsImageAndSvg()
{
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    makeWater(fx.ws());
    QGuiApplication::clipboard()->clear();
    // The menu is opened first so that the items are enabled for the water just made.
    itemStates(f);
    f.mnuCopyPicture->trigger();

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasImage());
    // Twice the screen's density: 180 x 114 canvas pixels.
    const qreal density = qApp->devicePixelRatio();
    QCOMPARE(
        qvariant_cast<QImage>(data->imageData()).size(), QSize(qRound(360 * density), qRound(228 * density)));
    QVERIFY(data->formats().contains(QStringLiteral("image/svg+xml")));
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    QVERIFY(svg.startsWith("<?xml"));
    // Three circles and two lines: one per atom and one per bond of water.
    QCOMPARE(svg.count("<circle"), 3);
    QCOMPARE(svg.count("<line"), 2);
}

void TestPictureCommands::saveAsChosen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("fileType");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    // fileType is the index of the filter the fake dialog reports as chosen. start holds the first
    // bytes expected in the written file.
    QTest::newRow("PNG") << "water" << 0 << "water.png" << QByteArray("\x89PNG\r\n");
    QTest::newRow("SVG") << "water" << 1 << "water.svg" << QByteArray("<?xml");
    QTest::newRow("PDF") << "water" << 2 << "water.pdf" << QByteArray("%PDF-");
    // A known extension in the typed name decides the format over the chosen filter: PNG is chosen
    // here, but SVG is written.
    QTest::newRow("the name's extension wins") << "water.svg" << 0 << "water.svg" << QByteArray("<?xml");
    // The extension is recognised in capitals and the name is kept unchanged.
    QTest::newRow("in capitals") << "ВОДА.PDF" << 1 << "ВОДА.PDF" << QByteArray("%PDF-");
    // An unknown extension is kept, and the chosen type's extension is appended after it.
    QTest::newRow("another extension gets the type's")
        << "water.v2" << 2 << "water.v2.pdf" << QByteArray("%PDF-");
}

void TestPictureCommands::saveAsChosen()
{
    QFETCH(QString, typed);
    QFETCH(int, fileType);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ProgramFixture fx(Role::Teacher);
    Form1& f = fx.form();
    makeWater(fx.ws());
    itemStates(f);
    // The fake save dialog hands out queued answers in order; this one is the path and filter the
    // user would pick.
    fx.services.saveAnswers.push_back({ dir.filePath(typed), fileType });

    f.mnuSavePicture->trigger();

    QCOMPARE(fx.services.saveRequests.size(), 1);
    const FakeServices::SaveRequest& asked = fx.services.saveRequests.first();
    QCOMPARE(asked.title, QStringLiteral("Сохранить рисунок"));
    QCOMPARE(asked.filters,
        (QStringList { QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("Рисунок SVG (*.svg)"),
            QStringLiteral("Документ PDF (*.pdf)") }));
    // The first dialog offers the PNG filter, index 0, by default.
    QCOMPARE(asked.filter, 0);
    QVERIFY(fx.services.messages.isEmpty());
    QVERIFY(fx.services.questions.isEmpty());
    // The one file, and no temporary file left beside it.
    QCOMPARE(filesIn(dir.path()), QStringList { written });
    const QByteArray bytes = readAll(dir.filePath(written));
    QVERIFY(bytes.startsWith(start));
    if (start.startsWith("\x89PNG")) {
        // Every pixel of the picture, at twice the screen's density.
        const QImage saved = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
        // The saved PNG must match, pixel for pixel, an image rendered directly at twice the
        // screen density.
        const QImage made = picture::image(fx.ws(), 3, 2 * qApp->devicePixelRatio());
        QCOMPARE(saved.size(),
            QSize(qRound(360 * qApp->devicePixelRatio()), qRound(228 * qApp->devicePixelRatio())));
        QVERIFY(saved == made);
    } else if (start.startsWith("%PDF"))
        QCOMPARE(readPdf(bytes).pages, 1);
    else
        QCOMPARE(bytes.count("<text"), 3);
}

void TestPictureCommands::dialogKeepsFolderAndType()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ProgramFixture fx(Role::Teacher);
    Form1& f = fx.form();
    makeWater(fx.ws());
    itemStates(f);

    fx.services.saveAnswers.push_back({ dir.filePath(QStringLiteral("first")), 1 });
    f.mnuSavePicture->trigger();
    // Only one answer is queued, so this dialog and the next receive none and count as cancelled.
    f.mnuSavePicture->trigger(); // cancelled
    f.mnuSavePicture->trigger(); // cancelled

    QCOMPARE(fx.services.saveRequests.size(), 3);
    // With nothing saved yet, the first dialog must still start in an existing folder.
    QVERIFY(QFileInfo(fx.services.saveRequests[0].startDir).isDir());
    for (int i : { 1, 2 }) {
        // Later dialogs start in the folder and the filter of the last successful save, even after
        // a cancelled one.
        QCOMPARE(fx.services.saveRequests[i].startDir, dir.path());
        QCOMPARE(fx.services.saveRequests[i].filter, 1);
    }
    // Type 1 is SVG, so "first" is written as first.svg.
    QCOMPARE(filesIn(dir.path()), QStringList { QStringLiteral("first.svg") });
}

void TestPictureCommands::replacingAsksFirst_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("existing"); // the name the picture is written to
    QTest::addColumn<bool>("replace");
    // The dialog adds no extension to a name with a dot; the command does.
    const char* const names[][2] = { { "Бензол. 8 класс", "Бензол. 8 класс.png" },
        { "рисунок.jpg", "рисунок.jpg.png" }, { "точка.", "точка..png" }, { "вода.png", "вода.png" } };
    for (const auto& name : names) {
        for (bool replace : { true, false }) {
            // Each of the four names runs twice, once answering «Да» and once «Нет», for eight
            // rows in all.
            QTest::addRow("%s, %s", name[0], replace ? "Да" : "Нет")
                << QString::fromUtf8(name[0]) << QString::fromUtf8(name[1]) << replace;
        }
    }
}

void TestPictureCommands::replacingAsksFirst()
{
    // GIVEN a file by the name the picture would be written to
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(bool, replace);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The explicit length of 18 keeps the embedded NUL and the 0xff byte: 14 letters, then \r\n,
    // \0 and \xff. Without it, the array would stop at the NUL.
    const QByteArray old("an old picture\r\n\0\xff", 18);
    QVERIFY(writeFile(dir.filePath(existing), old));
    ProgramFixture fx(Role::Teacher);
    Form1& f = fx.form();
    makeWater(fx.ws());
    itemStates(f);
    fx.services.saveAnswers.push_back({ dir.filePath(typed), 0 });
    // The queued answer to the replace question; true means replace.
    fx.services.questionAnswers.push_back(replace);
    // After «Нет» the dialog comes back, and another name is chosen.
    fx.services.saveAnswers.push_back({ dir.filePath(QStringLiteral("другой")), 0 });

    // WHEN the picture is saved by that name
    f.mnuSavePicture->trigger();

    // THEN the one question names the file, and «Нет» keeps it byte for byte
    QCOMPARE(fx.services.questions,
        QStringList { QStringLiteral("Файл «%1» уже есть. Заменить его?").arg(existing) });
    QVERIFY(fx.services.messages.isEmpty());
    if (replace) {
        QCOMPARE(fx.services.saveRequests.size(), 1);
        // After a yes, the old file is the only entry and now starts with a PNG header.
        QCOMPARE(filesIn(dir.path()), QStringList { existing });
        QVERIFY(readAll(dir.filePath(existing)).startsWith("\x89PNG\r\n"));
    } else {
        QCOMPARE(fx.services.saveRequests.size(), 2);
        // After a no, the dialog reopens in the same folder.
        QCOMPARE(fx.services.saveRequests[1].startDir, dir.path());
        QCOMPARE(readAll(dir.filePath(existing)), old);
        QStringList files { existing, QStringLiteral("другой.png") };
        // Sorted so the expected list matches the name order that filesIn returns.
        files.sort();
        QCOMPARE(filesIn(dir.path()), files);
        QVERIFY(readAll(dir.filePath(QStringLiteral("другой.png"))).startsWith("\x89PNG\r\n"));
    }
}

void TestPictureCommands::nothingWithoutAtomsOrOnCancel()
{
    // GIVEN items left enabled by the last opening of the menu, and then the
    // atoms cleared away
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ProgramFixture fx(Role::Teacher);
    Form1& f = fx.form();
    makeWater(fx.ws());
    itemStates(f);
    // Clearing the molecule after opening the menu leaves all three items enabled, though there is
    // nothing to draw.
    f.Command20_Click();
    QGuiApplication::clipboard()->clear();
    fx.services.saveAnswers.push_back({ dir.filePath(QStringLiteral("water.png")), 0 });

    // WHEN any of them is chosen, nothing is asked, copied or written
    f.mnuSavePicture->trigger();
    f.mnuCopyPicture->trigger();
    // No print action is queued, so this also checks that no print dialog opens.
    f.mnuPrint->trigger();
    QVERIFY(fx.services.saveRequests.isEmpty());
    QCOMPARE(fx.services.printDialogs, 0);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(!data || !data->hasImage());

    // and with atoms, a cancelled dialog writes nothing either
    makeWater(fx.ws());
    itemStates(f);
    // With no queued answer, the fake save dialog returns nothing, which the command treats as a
    // cancel.
    fx.services.saveAnswers.clear();
    f.mnuSavePicture->trigger();
    f.mnuPrint->trigger();
    QCOMPARE(fx.services.saveRequests.size(), 1);
    // The print command shows its dialog only where printing exists. With no action queued,
    // nothing is printed.
    QCOMPARE(fx.services.printDialogs, PictureCommands::printingAvailable() ? 1 : 0);
    QVERIFY(filesIn(dir.path()).isEmpty());
    QVERIFY(fx.services.messages.isEmpty());
}

void TestPictureCommands::writeFaultKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("chosen"); // inside the temporary folder
    // The expected message; where it contains %1, that placeholder is replaced by the target
    // folder in native separators before comparing.
    QTest::addColumn<QString>("message"); // %1: the folder, as the system writes it
    QTest::newRow("existing read-only file")
        << "read-only file"
        << "water.png"
        << "Не удалось сохранить рисунок «water.png»: файл защищён от записи.\nПрежний файл не изменён.";
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "locked/water.png"
                                      << "Не удалось сохранить рисунок «water.png»: нет права записи в папку "
                                         "«%1».\nПрежний файл не изменён.";
    QTest::newRow("missing folder") << "missing folder"
                                    << "missing/water.png"
                                    << "Не удалось сохранить рисунок «water.png»: папка «%1» не найдена.";
    QTest::newRow("a folder by that name") << "folder"
                                           << "water.png"
                                           << "Не удалось сохранить рисунок «water.png»: под этим именем уже "
                                              "есть папка.";
}

void TestPictureCommands::writeFaultKeepsTheOldFile()
{
    QFETCH(QString, fault);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(chosen);
    // For "locked/water.png" this is the locked subfolder; for the other rows it is the temporary
    // folder itself.
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray old("an old picture");

    // GIVEN the fault
    if (fault == QLatin1String("read-only file")) {
        QVERIFY(writeFile(path, old));
        // Only read permission is kept, so the existing file cannot be overwritten in place.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    } else if (fault == QLatin1String("read-only folder")) {
        if (isSuperuser())
            QSKIP("permissions do not keep the superuser out");
#ifdef Q_OS_WIN
        QSKIP("a folder's read-only attribute does not keep new files out on Windows");
#endif
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        QVERIFY(writeFile(path, old));
        // Read and execute without write lets the folder be listed but blocks new files, including
        // a temporary file beside the target.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else if (fault == QLatin1String("folder")) {
        // A folder named water.png takes the place of the target file.
        QVERIFY(QDir(dir.path()).mkdir(chosen));
    }
    ProgramFixture fx(Role::Teacher);
    Form1& f = fx.form();
    makeWater(fx.ws());
    itemStates(f);
    fx.services.saveAnswers.push_back({ path, 0 });
    // Recorded before saving: the replace question is expected only when a regular file already
    // sits at the path.
    const bool existed = QFileInfo(path).isFile();
    fx.services.questionAnswers.push_back(true);

    // WHEN the picture is saved there, replacing any file
    f.mnuSavePicture->trigger();
    // Restores write access to the folder so that listing it and removing the temporary folder
    // work.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // THEN the message says why, and what was there before is as it was
    if (message.contains(QLatin1String("%1")))
        message = message.arg(QDir::toNativeSeparators(folder));
    QCOMPARE(fx.services.messages, QStringList { message });
    QCOMPARE(fx.services.questions.size(), existed ? 1 : 0);
    if (fault == QLatin1String("folder")) {
        // The folder in the way must survive untouched.
        QVERIFY(QFileInfo(path).isDir());
    } else if (fault == QLatin1String("missing folder")) {
        // A failed save must not create the missing folder.
        QVERIFY(!QFileInfo::exists(folder));
    } else {
        QCOMPARE(readAll(path), old);
        // The old file keeps its bytes, and no temporary file is left beside it.
        QCOMPARE(filesIn(folder), QStringList { QStringLiteral("water.png") });
    }
    // Makes the read-only file writable again so that the temporary folder can be removed.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestPictureCommands::printsOnOnePage()
{
#if MOL_CAN_PRINT
    // GIVEN water, wider than tall, and a print dialog that chooses a PDF file
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    makeWater(fx.ws());
    itemStates(f);
    bool landscape = false;
    // The queued action acts as the user in the print dialog. It records the orientation the
    // command set before showing the dialog, redirects output to a PDF file, and returns true to
    // accept.
    fx.services.printActions.push_back([&](QPrinter& printer) {
        landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });

    // WHEN it is printed
    f.mnuPrint->trigger();

    // THEN one page, turned the molecule's way, holds it
    QCOMPARE(fx.services.printDialogs, 1);
    QVERIFY(landscape);
    QVERIFY(fx.services.messages.isEmpty());
    const PdfFacts pdf = readPdf(readAll(path));
    QCOMPARE(pdf.pages, 1);
    // A landscape page is wider than it is tall.
    QVERIFY(pdf.pageSize.width() > pdf.pageSize.height());
    // The PDF content must contain both of these stroke colour settings.
    QVERIFY(strokesIn(pdf.content, "0 1 0"));
    QVERIFY(strokesIn(pdf.content, "0 0 1"));
    // Three text objects, one per atom label.
    QCOMPARE(textObjects(pdf.content), 3);
#else
    QSKIP("this Qt has no printing");
#endif
}

void TestPictureCommands::printWithoutPrinterSaysSo()
{
    if (!PictureCommands::printingAvailable())
        QSKIP("this Qt has no printing");
    ProgramFixture fx(Role::Student);
    Form1& f = fx.form();
    makeWater(fx.ws());
    itemStates(f);
    // The fake services report no installed printer.
    fx.services.printer = false;
    // An accepting action is queued, so a dialog count of zero shows that the command stopped
    // before opening the print dialog.
    fx.services.printActions.push_back([](QPrinter&) { return true; });

    f.mnuPrint->trigger();

    QCOMPARE(fx.services.printDialogs, 0);
    QCOMPARE(fx.services.messages,
        QStringList { QStringLiteral("Принтер не найден. Установите принтер или сохраните рисунок в PDF "
                                     "командой «Сохранить рисунок…».") });
}

// Creates the application object that the windows and clipboard need, then runs the slots above in
// order.
QTEST_MAIN(TestPictureCommands)
#include "test_picturecommands.moc"
