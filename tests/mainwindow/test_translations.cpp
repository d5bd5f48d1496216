#include "windowservices/translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QPushButton>
#include <QtTest>

// The toolkit's dialogs speak Russian whatever the system's language.
class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void inputBoxButtonsAreRussian()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(loadToolkitTranslations(*QCoreApplication::instance()));

        QInputDialog box;
        box.setLabelText(QStringLiteral("Как назывется эта молекула?"));
        box.show(); // the buttons are made when the box is first shown
        auto* buttons = box.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
        QVERIFY(cancel);
        QCOMPARE(cancel->text().remove(QLatin1Char('&')), QStringLiteral("Отмена"));
        box.hide();
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
