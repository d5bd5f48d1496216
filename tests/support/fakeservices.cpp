/*
 * Scripted window services: each call records its arguments in a public list, then takes its
 * answer from the front of a queue, falling back to a cancel-like result when the queue is empty.
 * Modal windows, popup menus and the print dialog run callbacks queued by the test instead of
 * waiting for a user.
 */
#include "support/fakeservices.h"

#include <QAction>
#include <QMenu>

void FakeServices::showModal(QWidget* window)
{
    // Recorded even when no action is queued, so a test can see a window that returned at once.
    modalShown.append(window);
    if (modalActions.empty())
        return;
    // Taken off the queue before it runs, so a modal window opened inside the action takes the
    // next entry.
    ModalAction action = std::move(modalActions.front());
    modalActions.pop_front();
    if (action)
        action(window);
}

void FakeServices::hideWindow(QWidget* window)
{
    hidden.append(window);
    if (window)
        window->hide();
}

// Records an empty details entry so messages and messageDetails stay in step.
void FakeServices::message(const QString& text) { messageWithDetails(text, QString()); }

void FakeServices::messageWithDetails(const QString& text, const QString& details)
{
    messages.append(text);
    messageDetails.append(details);
    if (onMessage)
        onMessage(text);
}

bool FakeServices::question(const QString& text)
{
    questions.append(text);
    if (questionAnswers.empty())
        return false;
    const bool answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

QString FakeServices::inputBox(const QString& prompt)
{
    prompts.append(prompt);
    if (inputAnswers.empty())
        return QString();
    QString answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

void FakeServices::popupMenu(QMenu* menu, QWidget*, QPoint pos)
{
    PopupRecord record;
    record.pos = pos;
    // Enabled states are taken before whilePopupOpen runs, so they show the menu as it opened.
    const auto actions = menu->actions();
    for (QAction* a : actions)
        record.enabled.insert(a->objectName(), a->isEnabled());
    if (whilePopupOpen)
        whilePopupOpen();
    QString choice;
    if (!popupChoices.empty()) {
        choice = popupChoices.front();
        popupChoices.pop_front();
    }
    QAction* chosen = nullptr;
    // Matched by objectName; an unknown or disabled name leaves chosen null, recorded as a
    // dismissal.
    for (QAction* a : actions)
        if (!choice.isEmpty() && a->objectName() == choice && a->isEnabled())
            chosen = a;
    record.chosen = chosen ? choice : QString();
    popups.append(record);
    // A disabled item cannot be chosen: the menu is dismissed instead.
    if (chosen)
        chosen->trigger();
}

QString FakeServices::fileDialog(FileAction action, const QString& filter, const QString& startDir)
{
    fileRequests.append({action, filter, startDir});
    if (fileAnswers.empty())
        return QString();
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString FakeServices::saveFileDialog(const QString& title, const QStringList& filters, int& filter,
    const QString& startDir)
{
    saveRequests.append({title, filters, filter, startDir});
    if (saveAnswers.empty())
        return QString();
    const SaveAnswer answer = saveAnswers.front();
    saveAnswers.pop_front();
    // An empty path or -1 leaves the caller's filter as offered; {"a.svg", 2} sets it to 2.
    if (!answer.path.isEmpty() && answer.filter >= 0)
        filter = answer.filter;
    return answer.path;
}

bool FakeServices::printDialog(QPrinter& printer)
{
    ++printDialogs;
    if (printActions.empty())
        return false;
    PrintAction action = std::move(printActions.front());
    printActions.pop_front();
    // An empty action counts as a cancel.
    return action && action(printer);
}
