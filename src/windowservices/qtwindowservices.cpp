#include "windowservices/qtwindowservices.h"

#include "windowservices/apptitle.h"
#include "windowservices/printsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>

#if MOL_CAN_PRINT
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#endif

namespace {

QWidget* dialogParent()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// Qt's menus choose an item on the release of any button, even of one held
// since before the menu opened. Ours take a left click on the menu only: the
// right button that opened the menu, the finger or button of a long press
// lifted over an item, or a stray middle click never run a command.
class LeftClickOnly final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_pressed = true;
        if (event->type() == QEvent::MouseButtonRelease
            && (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !m_pressed))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_pressed = false; // a left press on the menu since it opened
};

} // namespace

void QtWindowServices::showModal(QWidget* window)
{
    if (!window || m_ended)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->exec();
        return;
    }
    // Every window of the program is a dialog; anything else is shown plainly.
    window->show();
}

void QtWindowServices::hideWindow(QWidget* window)
{
    if (window)
        window->hide();
}

void QtWindowServices::message(const QString& text) { messageWithDetails(text, QString()); }

void QtWindowServices::messageWithDetails(const QString& text, const QString& details)
{
    QMessageBox box(QMessageBox::NoIcon, appTitle(), text, QMessageBox::Ok, dialogParent());
    // An empty line leaves the box as a plain message.
    box.setInformativeText(details);
    box.exec();
}

bool QtWindowServices::question(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, appTitle(), text, QMessageBox::NoButton, dialogParent());
    QAbstractButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    // A hasty Enter keeps the file.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString QtWindowServices::inputBox(const QString& prompt)
{
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), appTitle(), prompt, QLineEdit::Normal, QString(), &ok);
    return ok ? text : QString();
}

void QtWindowServices::beep() { QApplication::beep(); }

void QtWindowServices::pumpEvents() { QCoreApplication::processEvents(); }

void QtWindowServices::popupMenu(QMenu* menu, QWidget* over, QPoint pos)
{
    if (!menu || !over)
        return;
    LeftClickOnly filter;
    menu->installEventFilter(&filter);
    menu->exec(over->mapToGlobal(pos));
    menu->removeEventFilter(&filter);
}

QPoint QtWindowServices::pointerPos() const { return QCursor::pos(); }

void QtWindowServices::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        w->hide();
    // Leaves every event loop, modal ones included.
    QCoreApplication::exit(0);
}

QString QtWindowServices::fileDialog(FileAction action, const QString& filter, const QString& startDir)
{
    const QString qtFilter = toQtFilter(filter);
    if (action == FileAction::Open)
        return QFileDialog::getOpenFileName(dialogParent(), QString(), startDir, qtFilter);
    // Saving appends to a library, so choosing an existing file asks nothing.
    return QFileDialog::getSaveFileName(dialogParent(), QString(), startDir, qtFilter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtWindowServices::saveFileDialog(const QString& title, const QStringList& filters, int& filter,
    const QString& startDir)
{
    QFileDialog dialog(dialogParent(), title, startDir);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (filter >= 0 && filter < filters.size())
        dialog.selectNameFilter(filters[filter]);
    // The caller asks about replacing a file once it knows the name it will
    // write; the dialog's own question would ask about another name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(filterSuffix(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& chosen) { dialog.setDefaultSuffix(filterSuffix(chosen)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const int chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0)
        filter = chosen;
    return dialog.selectedFiles().constFirst();
}

bool QtWindowServices::printDialog(QPrinter& printer)
{
#if MOL_CAN_PRINT
    QPrintDialog dialog(&printer, dialogParent());
    dialog.setWindowTitle(QStringLiteral("Печать"));
    return dialog.exec() == QDialog::Accepted;
#else
    Q_UNUSED(printer);
    return false;
#endif
}

bool QtWindowServices::printerInstalled()
{
#if MOL_CAN_PRINT
    return !QPrinterInfo::availablePrinterNames().isEmpty();
#else
    return false;
#endif
}

QString QtWindowServices::filterSuffix(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;)]+)"));
    return pattern.match(filter).captured(1);
}

QString QtWindowServices::toQtFilter(const QString& filter)
{
    if (filter.isEmpty())
        return QString();
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return out.join(QStringLiteral(";;"));
}
