#pragma once

#include "journal/journalbook.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;
class QThread;
class QTimer;
class WindowServices;

// One row per check, every column of the journal.
class ChecksModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    enum Column { When, Name, Class, Computer, Library, Molecule, Verdict, Hint, Score, Attempts, Mark };
    void setChecks(const QList<journal::Entry>* checks);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const QList<journal::Entry>* m_checks = nullptr;
};

// One row per pupil: name, class, a column per molecule, checks, points, mark.
class SummaryModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setSummary(const journal::Summary* summary);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const journal::Summary* m_summary = nullptr;
};

// The teacher's window over a folder of journals: the checks, filtered by
// class and pupil, and the summary. It reads the folder again on «Обновить»
// and by itself every 10 s; the reading runs beside the window, which stays
// responsive and shows a progress bar when it takes longer than half a second.
class JournalWindow final : public QWidget {
    Q_OBJECT
public:
    JournalWindow(WindowServices& services, QWidget* owner);
    ~JournalWindow() override;

    // Shows the journals of `folder` and starts reading them.
    void openFolder(const QString& folder);
    QString folder() const { return m_folder; }
    // Reads the folder again, unless a reading is under way.
    void refresh();
    bool reading() const { return m_thread != nullptr; }

    const journal::Book& book() const { return m_book; }
    const journal::Summary& summary() const { return m_summary; }

    void saveSummary();
    void printSummary();
    static bool printingAvailable();

    // Test seams: the pause between automatic readings and the reading time
    // after which the progress bar shows.
    void setAutoRefreshInterval(int ms);
    void setProgressDelay(int ms) { m_progressDelay = ms; }

    QTabWidget* tabs;
    QComboBox* cboClass;
    QComboBox* cboPupil;
    QTableView* tblChecks;
    QTableView* tblSummary;
    QLabel* lblUnread;
    QProgressBar* progress;
    QPushButton* cmdRefresh;
    QPushButton* cmdSave;
    QPushButton* cmdPrint;
    QSortFilterProxyModel* checksView;

signals:
    // A reading has ended and both tabs show its result.
    void readingDone();

protected:
    // The automatic reading runs only while the window is on the screen.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startReading();
    void pollReading();
    void takeResult();
    void fillFilters();
    void applyFilters();

    WindowServices& m_services;
    QString m_folder;
    journal::Book m_book;
    journal::Summary m_summary;
    ChecksModel* m_checksModel;
    SummaryModel* m_summaryModel;
    QTimer* m_autoTimer;
    QTimer* m_pollTimer;
    QThread* m_thread = nullptr;
    std::unique_ptr<journal::Book> m_result;
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    std::atomic<bool> m_stop{false};
    QElapsedTimer m_started;
    int m_progressDelay = 500;
};
