#pragma once

#include "journal/journalwriter.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class NameWindow;
class QWidget;
class WindowServices;

// The pupil's side of the journal: asks for the name, writes a line after
// every check, and says in the main window's status place, once each, when
// the lines go to this computer's folder or cannot be written for now.
class PupilJournal {
public:
    // `status` shows a line of text beside the pupil's name; `fallback` is
    // the folder used when the library's own cannot be written.
    PupilJournal(WindowServices& services, std::function<void(const QString&)> status,
        QString fallback = journal::fallbackFolder());
    ~PupilJournal();

    // Shows the name window over `owner`. False when its close box was used.
    bool askName(QWidget* owner);
    // The window, while it exists.
    NameWindow* nameWindow() const;

    // A name was accepted, so checks are written.
    bool active() const { return m_writer != nullptr; }
    // "Иванов Пётр, 8Б", or the name alone without a class.
    QString pupilText() const;

    // The check of `molecule` from the library at `libraryPath`.
    void recordCheck(const QString& libraryPath, const QString& molecule, bool passed, const QString& hint,
        int score, int attempts, int mark);
    // At the end of the run: one more try, then the number of lines lost.
    void leave();

    journal::Writer* writer() const { return m_writer.get(); }

private:
    WindowServices& m_services;
    std::function<void(const QString&)> m_status;
    QString m_fallback;
    QPointer<NameWindow> m_window;
    QString m_name;
    QString m_class;
    std::unique_ptr<journal::Writer> m_writer;
    bool m_toldFallback = false;
    bool m_toldKept = false;
};
