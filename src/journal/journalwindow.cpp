/*
 * Shows the journals of one folder in two tabs, every check filtered by class or pupil and the
 * per-pupil summary, and saves or prints that summary. A reading runs on a QThread that fills
 * m_result while its callback stores byte counts in atomic members; a 50 ms poll timer shows them,
 * and the thread's finished signal, queued to this window, moves the book into m_book in
 * takeResult. Both models keep only pointers into m_book and m_summary.
 */
#include "journal/journalwindow.h"

#include "windowservices/printsupport.h"
#include "windowservices/replacequestion.h"
#include "windowservices/windowservices.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#if MOL_CAN_PRINT
#include <QFontMetrics>
#include <QPrinter>
#include <QTextDocument>
#endif

namespace {

// The role the proxies sort by; it equals the displayed value except for times, given in
// milliseconds, and summary cells, given as an order code.
constexpr int SortRole = Qt::UserRole;
// Milliseconds between automatic rereads; the timer is stopped on hide and restarted on show.
constexpr int AutoRefreshMs = 10000;

// The checks of one class, one pupil, or all.
class ChecksFilter final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // An invalid QVariant lifts that limit; the "все" items of both combo boxes carry no data, so
    // choosing them gives one.
    void setFilter(const QVariant& klass, const QVariant& pupil)
    {
        m_class = klass;
        m_pupil = pupil;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QAbstractItemModel* m = sourceModel();
        // A class item for pupils without a class carries an empty string, which is valid and
        // matches only empty classes.
        const QString klass = m->index(row, ChecksModel::Class, parent).data().toString();
        if (m_class.isValid() && klass != m_class.toString())
            return false;
        // Name and class are compared together, as the pupil combo stores both, so two pupils of
        // one name in different classes stay apart.
        if (m_pupil.isValid()) {
            const QString name = m->index(row, ChecksModel::Name, parent).data().toString();
            if (QStringList{name, klass} != m_pupil.toStringList())
                return false;
        }
        return true;
    }

private:
    QVariant m_class;
    QVariant m_pupil;
};

} // namespace

// The model only points at the list; the caller keeps it alive and resets the model before
// changing or destroying it.
void ChecksModel::setChecks(const QList<journal::Entry>* checks)
{
    beginResetModel();
    m_checks = checks;
    endResetModel();
}

int ChecksModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_checks ? 0 : int(m_checks->size());
}

int ChecksModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : journal::FieldCount; }

QVariant ChecksModel::data(const QModelIndex& index, int role) const
{
    // Only display and SortRole carry data; every other role gives an empty variant.
    if (!m_checks || !index.isValid() || (role != Qt::DisplayRole && role != SortRole))
        return {};
    const journal::Entry& e = (*m_checks)[index.row()];
    switch (index.column()) {
    case When:
        // Sorting by milliseconds keeps the order right where the dd.MM.yyyy text would sort by
        // day first.
        if (role == SortRole)
            return e.when.toMSecsSinceEpoch();
        return e.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case Name: return e.name;
    case Class: return e.klass;
    case Computer: return e.computer;
    case Library: return e.library;
    case Molecule: return e.molecule;
    case Verdict: return journal::verdictWord(e.passed);
    case Hint: return e.hint;
    case Score: return e.score;
    case Attempts: return e.attempts;
    case Mark: return e.mark;
    default: return {};
    }
}

QVariant ChecksModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // value(section) gives an empty variant past the last column name.
    return journal::columnNames().value(section);
}

void SummaryModel::setSummary(const journal::Summary* summary)
{
    beginResetModel();
    m_summary = summary;
    endResetModel();
}

int SummaryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_summary ? 0 : int(m_summary->rows.size());
}

int SummaryModel::columnCount(const QModelIndex& parent) const
{
    // Name and class, one column per molecule, then checks, points and mark. Example: 4 molecules
    // give 9 columns.
    return parent.isValid() || !m_summary ? 0 : int(m_summary->molecules.size()) + 5;
}

QVariant SummaryModel::data(const QModelIndex& index, int role) const
{
    if (!m_summary || !index.isValid())
        return {};
    const journal::SummaryRow& row = m_summary->rows[index.row()];
    const int c = index.column();
    const int molecules = int(m_summary->molecules.size());
    if (role == Qt::TextAlignmentRole && c >= 2)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    if (c == 0)
        return row.name;
    if (c == 1)
        return row.klass;
    // Example of sort keys: passed at check 2 gives 2, failed after 3 checks gives 10003, never
    // checked gives 100000.
    if (c < 2 + molecules) {
        const journal::SummaryCell& cell = row.cells[c - 2];
        if (role == SortRole) // passed early first, then passed late, then failed, then never
            return cell.passedAt > 0 ? cell.passedAt : (cell.checks > 0 ? 10000 + cell.checks : 100000);
        return journal::cellText(cell);
    }
    // The offset past the molecule columns picks the closing figure; any offset past 1 gives the
    // mark.
    switch (c - 2 - molecules) {
    case 0: return row.checks;
    case 1: return row.points;
    default: return row.mark;
    }
}

QVariant SummaryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_summary)
        return QAbstractTableModel::headerData(section, orientation, role);
    // A summary with the same molecules and no rows yields the head row alone, so the names match
    // summaryTable's; it is rebuilt at each request.
    return journal::summaryTable(journal::Summary{m_summary->molecules, {}, 0}).front().value(section);
}

JournalWindow::JournalWindow(WindowServices& services, QWidget* owner)
    : QWidget(owner, Qt::Window), m_services(services)
{
    setObjectName(QStringLiteral("JournalWindow"));
    setWindowTitle(QStringLiteral("Журнал"));
    resize(900, 560);

    m_checksModel = new ChecksModel(this);
    m_summaryModel = new SummaryModel(this);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));

    auto* checksPage = new QWidget(tabs);
    auto* filters = new QHBoxLayout;
    cboClass = new QComboBox(checksPage);
    cboClass->setObjectName(QStringLiteral("cboClass"));
    cboPupil = new QComboBox(checksPage);
    cboPupil->setObjectName(QStringLiteral("cboPupil"));
    cboPupil->setMinimumContentsLength(24);
    auto* classLabel = new QLabel(QStringLiteral("Класс:"), checksPage);
    classLabel->setBuddy(cboClass);
    auto* pupilLabel = new QLabel(QStringLiteral("Ученик:"), checksPage);
    pupilLabel->setBuddy(cboPupil);
    filters->addWidget(classLabel);
    filters->addWidget(cboClass);
    filters->addSpacing(12);
    filters->addWidget(pupilLabel);
    filters->addWidget(cboPupil);
    filters->addStretch();
    // ChecksFilter both filters and sorts; checksView keeps it so applyFilters can reach
    // setFilter.
    auto* filter = new ChecksFilter(this);
    filter->setSourceModel(m_checksModel);
    filter->setSortRole(SortRole);
    checksView = filter;
    tblChecks = new QTableView(checksPage);
    tblChecks->setObjectName(QStringLiteral("tblChecks"));
    tblChecks->setModel(filter);
    tblChecks->setSortingEnabled(true);
    tblChecks->sortByColumn(ChecksModel::When, Qt::AscendingOrder);
    tblChecks->verticalHeader()->hide();
    tblChecks->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* checksLayout = new QVBoxLayout(checksPage);
    checksLayout->addLayout(filters);
    checksLayout->addWidget(tblChecks);
    tabs->addTab(checksPage, QStringLiteral("Проверки"));

    auto* summarySort = new QSortFilterProxyModel(this);
    summarySort->setSourceModel(m_summaryModel);
    summarySort->setSortRole(SortRole);
    tblSummary = new QTableView(tabs);
    tblSummary->setObjectName(QStringLiteral("tblSummary"));
    tblSummary->setModel(summarySort);
    tblSummary->setSortingEnabled(true);
    // Column -1 keeps the proxy in the source order, class then name, until a header is clicked.
    tblSummary->sortByColumn(-1, Qt::AscendingOrder);
    tblSummary->verticalHeader()->hide();
    tabs->addTab(tblSummary, QStringLiteral("Итоги"));

    lblUnread = new QLabel(this);
    lblUnread->setObjectName(QStringLiteral("lblUnread"));
    lblUnread->setWordWrap(true);
    lblUnread->hide();
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    // The bar runs in thousandths, matching the scale pollReading computes.
    progress->setRange(0, 1000);
    progress->hide();

    cmdRefresh = new QPushButton(QStringLiteral("Обновить"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setToolTip(QStringLiteral("F5"));
    cmdSave = new QPushButton(QStringLiteral("Сохранить итоги…"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdPrint = new QPushButton(QStringLiteral("Печать итогов…"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    // The print button is shown only when printing is built in.
    cmdPrint->setVisible(printingAvailable());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRefresh);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdPrint);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(lblUnread);
    layout->addWidget(progress);
    layout->addLayout(buttons);

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &JournalWindow::refresh);
    connect(cmdRefresh, &QPushButton::clicked, this, &JournalWindow::refresh);
    connect(cmdSave, &QPushButton::clicked, this, &JournalWindow::saveSummary);
    connect(cmdPrint, &QPushButton::clicked, this, &JournalWindow::printSummary);
    connect(cboClass, &QComboBox::currentIndexChanged, this, &JournalWindow::applyFilters);
    connect(cboPupil, &QComboBox::currentIndexChanged, this, &JournalWindow::applyFilters);

    m_autoTimer = new QTimer(this);
    m_autoTimer->setInterval(AutoRefreshMs);
    connect(m_autoTimer, &QTimer::timeout, this, &JournalWindow::refresh);
    // The poll timer runs only while a reading is under way; takeResult stops it.
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(50);
    connect(m_pollTimer, &QTimer::timeout, this, &JournalWindow::pollReading);
}

// A running reading is told to stop through m_stop, which the progress callback turns into false,
// and is waited for, because its lambda writes into this window's members.
JournalWindow::~JournalWindow()
{
    if (m_thread) {
        m_stop = true;
        m_thread->wait();
        delete m_thread;
    }
}

// MOL_CAN_PRINT also decides whether printSummary's body is compiled at all.
bool JournalWindow::printingAvailable() { return MOL_CAN_PRINT != 0; }

void JournalWindow::setAutoRefreshInterval(int ms) { m_autoTimer->setInterval(ms); }

void JournalWindow::openFolder(const QString& folder)
{
    m_folder = folder;
    setWindowTitle(QStringLiteral("Журнал — ") + QDir::toNativeSeparators(folder));
    m_autoTimer->start();
    refresh();
}

void JournalWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without a folder the timer stays off, so showing the window alone reads nothing.
    if (!m_folder.isEmpty())
        m_autoTimer->start();
}

void JournalWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_autoTimer->stop();
}

void JournalWindow::refresh()
{
    // With a reading under way or no folder, refresh does nothing, so F5, the button and the timer
    // never start a second thread.
    if (m_thread || m_folder.isEmpty())
        return;
    startReading();
}

void JournalWindow::startReading()
{
    m_done = 0;
    m_total = 0;
    m_stop = false;
    // A fresh result for each reading, written by the thread and read in takeResult only after
    // wait.
    m_result = std::make_unique<journal::Book>();
    journal::Book* result = m_result.get();
    const QString folder = m_folder;
    // folder is captured by value, so a later openFolder cannot change the string the thread
    // reads.
    m_thread = QThread::create([this, result, folder] {
        *result = journal::readFolder(folder, [this](qint64 done, qint64 total) {
            m_done = done;
            m_total = total;
            return !m_stop.load();
        });
    });
    // Queued so takeResult runs on the window's thread, while finished is emitted from the reading
    // thread.
    connect(m_thread, &QThread::finished, this, &JournalWindow::takeResult, Qt::QueuedConnection);
    m_started.start();
    m_pollTimer->start();
    m_thread->start();
}

void JournalWindow::pollReading()
{
    // The bar stays hidden until m_progressDelay milliseconds have passed, so a short reading
    // shows no bar.
    if (!m_thread || m_started.elapsed() < m_progressDelay)
        return;
    const qint64 total = m_total.load();
    // Example: 300 of 1200 bytes sets 250 on the 0-to-1000 bar; a total of 0 gives 0.
    progress->setValue(total > 0 ? int(m_done.load() * 1000 / total) : 0);
    progress->show();
}

void JournalWindow::takeResult()
{
    if (!m_thread)
        return;
    // wait makes sure the thread has fully ended before it is deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_pollTimer->stop();
    progress->hide();

    // The models are pointed away first, so no view reads m_book or m_summary while they are
    // replaced.
    m_checksModel->setChecks(nullptr);
    m_summaryModel->setSummary(nullptr);
    m_book = std::move(*m_result);
    m_result.reset();
    m_summary = journal::summarize(m_book.checks);
    m_checksModel->setChecks(&m_book.checks);
    m_summaryModel->setSummary(&m_summary);
    fillFilters();

    QStringList unread;
    for (const journal::UnreadFile& f : std::as_const(m_book.unread))
        unread.append(QStringLiteral("Не прочитано строк: %1 (файл «%2»)").arg(f.lines).arg(f.file));
    lblUnread->setText(unread.join(u'\n'));
    lblUnread->setVisible(!unread.isEmpty());
    emit readingDone();
}

void JournalWindow::fillFilters()
{
    // The choices stay as they were when the class or pupil is still there.
    const QVariant klass = cboClass->currentData();
    const QVariant pupil = cboPupil->currentData();
    // Blocked while the items change, so applyFilters runs once at the end rather than at every
    // clear and set.
    const QSignalBlocker blockClass(cboClass);
    const QSignalBlocker blockPupil(cboPupil);
    cboClass->clear();
    cboClass->addItem(QStringLiteral("все"));
    QStringList classes;
    // Summary rows are sorted by class, so the classes come in that order, each once.
    for (const journal::SummaryRow& row : std::as_const(m_summary.rows))
        if (!classes.contains(row.klass))
            classes.append(row.klass);
    for (const QString& c : std::as_const(classes))
        cboClass->addItem(c.isEmpty() ? QStringLiteral("(без класса)") : c, c);
    cboPupil->clear();
    cboPupil->addItem(QStringLiteral("все"));
    for (const journal::SummaryRow& row : std::as_const(m_summary.rows))
        cboPupil->addItem(row.klass.isEmpty() ? row.name : row.name + QStringLiteral(", ") + row.klass,
            QStringList{row.name, row.klass});
    // findData gives -1 when the old choice is gone; qMax turns that into "все".
    cboClass->setCurrentIndex(qMax(0, cboClass->findData(klass)));
    cboPupil->setCurrentIndex(qMax(0, cboPupil->findData(pupil)));
    applyFilters();
}

void JournalWindow::applyFilters()
{
    // checksView is set to the ChecksFilter in the constructor.
    static_cast<ChecksFilter*>(checksView)->setFilter(cboClass->currentData(), cboPupil->currentData());
}

void JournalWindow::saveSummary()
{
    // «Нет» to replacing a file opens the dialog again.
    QString path;
    do {
        int filter = 0;
        path = m_services.saveFileDialog(QStringLiteral("Сохранить итоги"),
            {QStringLiteral("Таблица CSV (*.csv)")}, filter, m_folder);
        // An empty path ends the save without writing.
        if (path.isEmpty())
            return;
    } while (!confirmReplace(m_services, path));
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile file(path);
    const QByteArray bytes = journal::summaryFile(m_summary);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        m_services.message(QStringLiteral("Не удалось сохранить итоги в файл ") + QDir::toNativeSeparators(path));
}

void JournalWindow::printSummary()
{
#if MOL_CAN_PRINT
    const QList<QStringList> table = journal::summaryTable(m_summary);
    QString html = QStringLiteral("<h3>Итоги</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
    for (qsizetype r = 0; r < table.size(); ++r) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : table[r])
            html += (r == 0 ? QStringLiteral("<th>") : QStringLiteral("<td>")) + cell.toHtmlEscaped()
                    + (r == 0 ? QStringLiteral("</th>") : QStringLiteral("</td>"));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    QTextDocument document;
    document.setHtml(html);

    // The page turned the table's way.
    const QFontMetrics metrics(document.defaultFont());
    int width = 0;
    // Each column counts its widest text plus 8; height counts the rows plus two for the heading,
    // each line plus 8. Example: 12 columns of 60 give 816 against 10 rows of 20 giving 336, so
    // landscape.
    for (qsizetype c = 0; c < table.front().size(); ++c) {
        int column = 0;
        for (const QStringList& row : table)
            column = qMax(column, metrics.horizontalAdvance(row.value(c)));
        width += column + 8;
    }
    const int height = int(table.size() + 2) * (metrics.height() + 8);

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Итоги"));
    printer.setPageOrientation(width > height ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A false answer from printDialog ends without printing.
    if (!m_services.printDialog(printer))
        return;
    document.print(&printer);
#endif
}
