/*
 * Joins the name window to the journal writer for the pupil. askName creates the window once,
 * shows it modally and, after an acceptance, makes a new Writer for that name and class.
 * recordCheck builds an entry for each check and appends it, reporting the first fallback write
 * and the first kept line through the status callback. leave() makes one last attempt and reports
 * how many lines were lost.
 */
#include "journal/pupiljournal.h"

#include "journal/namewindow.h"
#include "windowservices/windowservices.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

PupilJournal::PupilJournal(WindowServices& services, std::function<void(const QString&)> status, QString fallback)
    : m_services(services), m_status(std::move(status)), m_fallback(std::move(fallback))
{
}

PupilJournal::~PupilJournal() = default;

NameWindow* PupilJournal::nameWindow() const { return m_window; }

bool PupilJournal::askName(QWidget* owner)
{
    // The window is created once and reused, so a later ask shows what was typed before. Being a
    // QPointer, m_window becomes null if the window is deleted.
    if (!m_window)
        m_window = new NameWindow(m_services, owner);
    m_services.showModal(m_window);
    // A window deleted while shown, or closed by its close box, makes the call return false.
    if (!m_window || m_window->closedByBox()) {
        discardIfClosed(m_window);
        return false;
    }
    if (m_window->accepted()) {
        m_name = m_window->pupilName();
        m_class = m_window->pupilClass();
        // Each accepted ask replaces the writer with one for the name just given.
        m_writer = std::make_unique<journal::Writer>(m_name, m_class, journal::computerName(), m_fallback);
    }
    return true;
}

QString PupilJournal::pupilText() const
{
    // Example: "Иванов Пётр" and "8Б" give "Иванов Пётр, 8Б". An empty class gives the name alone.
    return m_class.isEmpty() ? m_name : m_name + QStringLiteral(", ") + m_class;
}

void PupilJournal::recordCheck(const QString& libraryPath, const QString& molecule, bool passed,
    const QString& hint, int score, int attempts, int mark)
{
    // Before a name is accepted, checks are dropped silently.
    if (!m_writer)
        return;
    journal::Entry entry;
    entry.when = QDateTime::currentDateTime();
    // Setting the time's own offset turns local time into fixed-offset time, so the written text
    // carries the offset.
    entry.when.setOffsetFromUtc(entry.when.offsetFromUtc()); // written with its offset
    // The entry stores only the library's file name; the full path goes to the writer to choose
    // the folder.
    entry.library = QFileInfo(libraryPath).fileName();
    entry.molecule = molecule;
    entry.passed = passed;
    entry.hint = hint;
    entry.score = score;
    entry.attempts = attempts;
    entry.mark = mark;
    const journal::Writer::Outcome outcome = m_writer->append(libraryPath, entry);
    // Each flag is set once for this object, so each message is shown at most once per run.
    if (outcome.wroteToFallback && !m_toldFallback) {
        m_toldFallback = true;
        if (m_status)
            m_status(QStringLiteral("Журнал пишется на этот компьютер: ") + QDir::toNativeSeparators(m_fallback));
    }
    if (outcome.kept && !m_toldKept) {
        m_toldKept = true;
        if (m_status)
            m_status(QStringLiteral("Журнал не записан, допишу при следующей проверке"));
    }
}

void PupilJournal::leave()
{
    if (!m_writer || m_writer->keptLines() == 0)
        return;
    m_writer->retry();
    const int lost = m_writer->keptLines();
    if (lost > 0)
        m_services.message(QStringLiteral("Не удалось записать в журнал строк: ") + QString::number(lost));
}
