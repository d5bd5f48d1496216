/*
 * Asks the pupil for a name and class in a fixed-size dialog and fills both fields from a per-user
 * INI settings file. «Принять» normalises both texts and checks them in order, showing only the
 * first problem found. When they pass, it stores them in the object and in the settings, sets the
 * accepted flag and hides the window through the services. The caller reads accepted(),
 * pupilName() and pupilClass() after the modal showing ends.
 */
#include "journal/namewindow.h"

#include "windowservices/iconfactory.h"
#include "windowservices/windowservices.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <memory>

namespace {
const QString NameKey = QStringLiteral("pupil/name");
const QString ClassKey = QStringLiteral("pupil/class");

// A file of its own on every system (in Windows' AppData rather than the
// registry), so a school's computer keeps it as the user's other files.
std::unique_ptr<QSettings> openSettings()
{
    const QString app = QCoreApplication::applicationName();
    const QString org = QCoreApplication::organizationName();
    // With no organization name, the application name is used for both parts, so the settings file
    // still gets a folder and a name.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, org.isEmpty() ? app : org, app);
}
} // namespace

NameWindow::NameWindow(WindowServices& services, QWidget* owner)
    : ModalWindow(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                             | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services)
{
    setObjectName(QStringLiteral("NameWindow"));
    setWindowTitle(QStringLiteral("Как тебя зовут?"));
    setWindowIcon(programIcon(IconName::Tiger));
    // Sizes are given in twips and converted to pixels. The fixed size keeps the window from being
    // resized.
    setFixedSize(pixelsFromTwips(4350), pixelsFromTwips(2475));

    lblName = new QLabel(QStringLiteral("Фамилия и имя"), this);
    lblName->setGeometry(rectFromTwips(240, 240, 3855, 285));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(rectFromTwips(240, 540, 3855, 375));
    lblName->setBuddy(txtName);
    lblClass = new QLabel(QStringLiteral("Класс"), this);
    lblClass->setGeometry(rectFromTwips(240, 1020, 1455, 285));
    txtClass = new QLineEdit(this);
    txtClass->setObjectName(QStringLiteral("txtClass"));
    txtClass->setGeometry(rectFromTwips(240, 1320, 1455, 375));
    lblClass->setBuddy(txtClass);

    Command1 = new QPushButton(QStringLiteral("Принять"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(rectFromTwips(2040, 1800, 2055, 495));
    // As the default button it is pressed by Enter in either line edit.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &NameWindow::Command1_Click);

    // A missing key gives an empty text, so on the first start both fields are blank.
    const auto settings = openSettings();
    txtName->setText(settings->value(NameKey).toString());
    txtClass->setText(settings->value(ClassKey).toString());
}

void NameWindow::Command1_Click()
{
    // simplified() also collapses inner runs of blanks into one space: "  Иванов   Пётр " becomes
    // "Иванов Пётр", 11 characters. The limits are checked against this form.
    const QString name = txtName->text().simplified();
    const QString klass = txtClass->text().simplified();
    // Each failed check shows its message and returns with the window still open.
    if (name.isEmpty()) {
        m_services.message(QStringLiteral("Напиши свои фамилию и имя."));
        return;
    }
    // size() counts UTF-16 units, so each Cyrillic letter counts as one.
    if (name.size() > MaxName) {
        m_services.message(QStringLiteral("Фамилия и имя — не длиннее 60 знаков."));
        return;
    }
    // An empty class passes; only its length is limited.
    if (klass.size() > MaxClass) {
        m_services.message(QStringLiteral("Класс — не длиннее 10 знаков."));
        return;
    }
    m_name = name;
    m_class = klass;
    m_accepted = true;
    // The values are saved only on acceptance, so closing the window keeps the stored ones.
    const auto settings = openSettings();
    settings->setValue(NameKey, name);
    settings->setValue(ClassKey, klass);
    m_services.hideWindow(this);
}
