/*
 * Records use of the close box for the owner to check, and stops Escape from closing the window.
 */
#include "windowservices/modalwindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

ModalWindow::ModalWindow(QWidget* owner, Qt::WindowFlags flags) : QDialog(owner, flags)
{
    setSizeGripEnabled(false);
}

void ModalWindow::closeEvent(QCloseEvent* event)
{
    m_closedByBox = true;
    QDialog::closeEvent(event);
}

void ModalWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Skipping QDialog's handler keeps it from rejecting the dialog.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
