#pragma once

#include <QDialog>
#include <QPointer>

#include "windowservices/windowservices.h"
#include "workspace/twips.h"

// Base of the program's small windows. Its own buttons hide it; its close box
// also ends the modal show, but the owner then discards the window, so its
// next use creates it anew in its designed state.
class ModalWindow : public QDialog {
    Q_OBJECT
public:
    explicit ModalWindow(QWidget* owner = nullptr, Qt::WindowFlags flags = {});

    // True once the close box was used; the owner then discards the window.
    bool closedByBox() const { return m_closedByBox; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape does not close these windows: only their buttons and close box do.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_closedByBox = false;
};

// A window closed by its close box is discarded; its next use makes it anew.
template <typename Window>
void discardIfClosed(QPointer<Window>& window)
{
    if (window && window->closedByBox())
        delete window.data();
}

// Shows a window modally and discards it when its close box ended the show.
template <typename Window>
void showModalKeeping(WindowServices& services, QPointer<Window>& window)
{
    services.showModal(window);
    discardIfClosed(window);
}

