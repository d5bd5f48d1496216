#include "library/frmselmol.h"
#include "library/mol.h"
#include "library/windows1251.h"
#include "support/programfixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

using Role = ProgramFixture::Role;

// Teachers keep their libraries in their own folders, named in Russian and
// with spaces, as Windows names them. Such a library is saved, found again
// by the file dialog and loaded, and the molecule's name is Windows-1251 on
// disk whatever the system's own code page is.
class TestFolders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void saveAndLoadUnderRussianFolder_data();
    void saveAndLoadUnderRussianFolder();

private:
    QTemporaryDir m_dir;
};

void TestFolders::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qInfo("Windows-1251 through %s",
        windows1251::usesTable() ? "the program's table" : "the toolkit's converter");
}

void TestFolders::saveAndLoadUnderRussianFolder_data()
{
    QTest::addColumn<QString>("file"); // under the temporary folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("nameBytes");

    QTest::newRow("documents") << QStringLiteral("Мои документы/Химия 8 класс/вещества.mol")
                               << QStringLiteral("Серная кислота")
                               << QByteArray::fromHex("D1E5F0EDE0FF20EAE8F1EBEEF2E0");
    QTest::newRow("yo and capitals") << QStringLiteral("Учитель Ёлкина/ещё  два пробела/Новая библиотека.MOL")
                                     << QStringLiteral("Ёж и ёлка")
                                     << QByteArray::fromHex("A8E620E820B8EBEAE0");
}

void TestFolders::saveAndLoadUnderRussianFolder()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QByteArray, nameBytes);

    const QString path = m_dir.filePath(file);
    const QString folder = QFileInfo(path).absolutePath();
    QVERIFY(QDir().mkpath(folder));

    // GIVEN a teacher who saves water there under a Russian name
    {
        ProgramFixture teacher(Role::Teacher);
        MoleculeWorkspace& ws = teacher.ws();
        ws.AtomCount = 3;
        ws.AtomSymbol[1] = QStringLiteral("O");
        ws.AtomSymbol[2] = ws.AtomSymbol[3] = QStringLiteral("H");
        ws.Bonds[1][2] = ws.Bonds[2][1] = ws.Bonds[1][3] = ws.Bonds[3][1] = 1;
        teacher.services.fileAnswers = { path };
        teacher.services.inputAnswers = { name };
        teacher.form().Command21_Click();
        QVERIFY(teacher.services.messages.isEmpty());
    }
    QFile saved(path);
    QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.contains("\r\n" + nameBytes + "\r\n"));

    // WHEN a student opens it
    ProgramFixture student(Role::Student);
    student.services.fileAnswers = { path, QString() };
    student.services.modalActions.push_back([](QWidget* w) {
        auto* chooser = qobject_cast<frmSelMol*>(w);
        QVERIFY(chooser);
        chooser->List1->setCurrentRow(0);
        chooser->Command1->click();
    });
    student.form().Command23_Click();

    // THEN the molecule is listed under its name and loaded
    QVERIFY(student.services.messages.isEmpty());
    frmSelMol* chooser = student.program->mol().chooser();
    QVERIFY(chooser);
    QCOMPARE(chooser->List1->count(), 1);
    QCOMPARE(chooser->List1->item(0)->text(), name);
    QCOMPARE(int(student.ws().AtomCount), 3);
    QCOMPARE(int(student.ws().TargetBonds[1][3]), 1);
    // AND the next open dialog starts in its folder
    student.form().Command23_Click();
    QCOMPARE(student.services.fileRequests.size(), 2);
    QCOMPARE(QDir(student.services.fileRequests[1].startDir), QDir(folder));
}

QTEST_MAIN(TestFolders)
#include "test_folders.moc"
