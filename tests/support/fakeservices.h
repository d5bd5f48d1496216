#pragma once

#include "windowservices/windowservices.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>

// Scripted window services: dialogs answer from queues, messages and beeps
// are recorded, and the actions to take inside a modal window or a popup
// menu are given in advance. Nothing ever blocks.
class FakeServices final : public WindowServices {
public:
    // What a modal window does while it is "shown": usually clicks its buttons.
    using ModalAction = std::function<void(QWidget* window)>;

    struct FileRequest {
        FileAction action;
        QString filter;
        QString startDir;
    };
    struct SaveRequest {
        QString title;
        QStringList filters;
        int filter; // offered first
        QString startDir;
    };
    struct SaveAnswer {
        QString path; // "" cancels
        int filter = -1; // chosen; -1 keeps the one offered
    };
    // What the print dialog does with the printer; true prints.
    using PrintAction = std::function<bool(QPrinter& printer)>;
    struct PopupRecord {
        QPoint pos;
        QMap<QString, bool> enabled; // objectName -> enabled, when it opened
        QString chosen;              // objectName, or empty when dismissed
    };

    // Answers, taken from the front; an empty queue gives "" (a cancel).
    std::deque<QString> fileAnswers;
    std::deque<QString> inputAnswers;
    // Item to choose per popup (objectName), "" to dismiss; empty queue dismisses.
    std::deque<QString> popupChoices;
    // Action per modal show; an empty queue returns at once, as if hidden.
    std::deque<ModalAction> modalActions;
    // Answers of the «Да»/«Нет» box, true for «Да»; an empty queue says «Нет».
    std::deque<bool> questionAnswers;
    // Whether the system has a printer.
    bool printer = true;
    // Answers of the save dialog; an empty queue cancels.
    std::deque<SaveAnswer> saveAnswers;
    // Actions of the print dialog; an empty queue cancels.
    std::deque<PrintAction> printActions;
    // Called when a message box is shown, before it is "closed".
    std::function<void(const QString&)> onMessage;
    // Called while a popup menu is open, before its item is chosen.
    std::function<void()> whilePopupOpen;
    // The pointer's global position; far off every window unless a test moves it.
    QPoint pointer{-100000, -100000};

    QStringList messages;
    // The second line of each message box, in step with `messages` (a test
    // that clears one clears both); empty for a box of one line.
    QStringList messageDetails;
    QStringList questions;
    QStringList prompts;
    QList<FileRequest> fileRequests;
    QList<SaveRequest> saveRequests;
    int printDialogs = 0;
    QList<PopupRecord> popups;
    QList<QPointer<QWidget>> modalShown;
    QList<QPointer<QWidget>> hidden;
    int beeps = 0;
    int pumps = 0;
    int endCount = 0;

    void showModal(QWidget* window) override;
    void hideWindow(QWidget* window) override;
    void message(const QString& text) override;
    void messageWithDetails(const QString& text, const QString& details) override;
    bool question(const QString& text) override;
    QString inputBox(const QString& prompt) override;
    void beep() override { ++beeps; }
    void pumpEvents() override { ++pumps; }
    void popupMenu(QMenu* menu, QWidget* over, QPoint pos) override;
    QPoint pointerPos() const override { return pointer; }
    void endProgram() override { ++endCount; }
    bool programEnded() const override { return endCount > 0; }
    QString fileDialog(FileAction action, const QString& filter, const QString& startDir) override;
    QString saveFileDialog(const QString& title, const QStringList& filters, int& filter,
        const QString& startDir) override;
    bool printDialog(QPrinter& printer) override;
    bool printerInstalled() override { return printer; }
};
