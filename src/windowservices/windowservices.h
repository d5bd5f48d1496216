#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QMenu;
class QPrinter;
class QWidget;

// Every modal or system service that the program's logic calls goes through
// this one interface, so that tests can answer each of them from a script.
class WindowServices {
public:
    enum class FileAction { Open, Save };

    virtual ~WindowServices() = default;

    // Shows the window modally over its owner; returns when it is hidden or
    // closed by its close box.
    virtual void showModal(QWidget* window) = 0;
    // The window leaves the screen, keeps its state, and its modal show returns.
    virtual void hideWindow(QWidget* window) = 0;
    // A modal box with the text and one OK button; returns when it is closed.
    virtual void message(const QString& text) = 0;
    // The same box with a second, smaller line of text below the first.
    virtual void messageWithDetails(const QString& text, const QString& details) = 0;
    // A modal box with the text and the buttons «Да» and «Нет»; true for «Да».
    // Closing it otherwise, or pressing Esc or Enter, is «Нет».
    virtual bool question(const QString& text) = 0;
    // A modal one-line input box; the typed text, or an empty text on cancel.
    virtual QString inputBox(const QString& prompt) = 0;
    virtual void beep() = 0;
    // Handles pending window events, repaints included.
    virtual void pumpEvents() = 0;
    // Opens the menu with its top-left corner at `pos` of `over`; a chosen
    // item's action has been triggered, and has run, when this returns.
    virtual void popupMenu(QMenu* menu, QWidget* over, QPoint pos) = 0;
    // Where the pointer is, in global screen coordinates.
    virtual QPoint pointerPos() const = 0;
    // Every window closes and the program ends; callers return at once.
    virtual void endProgram() = 0;
    virtual bool programEnded() const = 0;
    // A file dialog. `filter` is "Description|pattern" or empty; `startDir`
    // may be empty. Returns the chosen path, or an empty text when nothing
    // was chosen.
    virtual QString fileDialog(FileAction action, const QString& filter, const QString& startDir) = 0;
    // A save dialog with its own title and a choice of file types, each as
    // "Description (*.ext)". `filter` is the index of the type offered first
    // and comes back as the one chosen. A name typed without an extension
    // gets the chosen type's; choosing an existing file asks nothing, since
    // the caller may still change the name (see confirmReplace). Returns the
    // chosen path, or an empty text when nothing was chosen.
    virtual QString saveFileDialog(const QString& title, const QStringList& filters, int& filter,
        const QString& startDir) = 0;
    // The system's print dialog for the printer. True when the user chose to
    // print, with the printer set up as chosen; false when cancelled, or where
    // the program is built without printing.
    virtual bool printDialog(QPrinter& printer) = 0;
    // Whether the system has any printer to print on.
    virtual bool printerInstalled() = 0;
};
