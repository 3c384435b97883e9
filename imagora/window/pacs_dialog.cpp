/*
 * A PACS dialog that searches studies, lists a study's series, fetches a study or series into the
 * record's folder and sends the record's items to the chosen node. Each network job goes through
 * PacsWorker::start with two functions: the first does the work and hands partial results to the
 * dialog through worker->post, and the second restores the controls and shows the outcome.
 * setWorking brackets each job, and the run methods first check busy(), so one job runs at a time.
 * setRecord supplies the patient, folder, UID file and items that fetch and send use.
 */
#include "window/pacs_dialog.h"

#include "pacs/filing.h"
#include "window/pacs_worker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace imagora {

namespace {

// Turns a DICOM date (eight digits, year first) into ISO form with dashes; text that does not
// parse, such as an empty field, is shown as it came.
QString shownDate(const QString &dicomDate)
{
    const QDate date = QDate::fromString(dicomDate, QStringLiteral("yyyyMMdd"));
    return date.isValid() ? date.toString(Qt::ISODate) : dicomDate;
}

// A negative count stands for a count not given and leaves the cell empty; zero shows as 0.
QString count(int n)
{
    return n < 0 ? QString() : QString::number(n);
}

// A flat, single-selection list whose last column takes the spare width.
QTreeWidget *list(QWidget *parent, const QStringList &headers)
{
    auto *tree = new QTreeWidget(parent);
    tree->setRootIsDecorated(false);
    tree->setHeaderLabels(headers);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->header()->setStretchLastSection(true);
    return tree;
}

}  // namespace

// The worker is a child of the dialog. setSettings comes last because it fills node_, which must
// exist by then.
PacsDialog::PacsDialog(QWidget *parent, const PacsSettings &settings, const PacsText &tx)
    : QDialog(parent), tx_(tx), worker_(new PacsWorker(this))
{
    setObjectName("PacsForm");
    setWindowTitle(tx(670, "PACS"));
    resize(820, 560);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    node_ = new QComboBox(this);
    top->addWidget(new QLabel(tx(641, "Node"), this));
    top->addWidget(node_, 1);
    layout->addLayout(top);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildFind(), tx(671, "Find"));
    tabs_->addTab(buildSend(), tx(672, "Send"));
    layout->addWidget(tabs_, 1);
    auto *bottom = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    // Idle look: a one-step range with nothing done shows an empty bar.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    cancel_ = new QPushButton(tx(689, "Cancel"), this);
    cancel_->setEnabled(false);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    bottom->addWidget(progress_, 1);
    bottom->addWidget(cancel_);
    layout->addLayout(bottom);
    layout->addWidget(status_);
    // Cancel only calls the worker; the controls are restored by the job's closing function, not
    // here.
    connect(cancel_, &QPushButton::clicked, this, [this] { worker_->cancel(); });
    setSettings(settings);
}

PacsDialog::~PacsDialog() = default;

QWidget *PacsDialog::buildFind()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    id_ = new QLineEdit(page);
    name_ = new QLineEdit(page);
    from_ = new QLineEdit(page);
    to_ = new QLineEdit(page);
    from_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    to_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    search_ = new QPushButton(tx_(677, "Search"), page);
    grid->addWidget(new QLabel(tx_(673, "Birth number"), page), 0, 0);
    grid->addWidget(id_, 0, 1);
    grid->addWidget(new QLabel(tx_(674, "Name"), page), 0, 2);
    grid->addWidget(name_, 0, 3);
    grid->addWidget(new QLabel(tx_(675, "From"), page), 1, 0);
    grid->addWidget(from_, 1, 1);
    grid->addWidget(new QLabel(tx_(676, "To"), page), 1, 2);
    grid->addWidget(to_, 1, 3);
    grid->addWidget(search_, 1, 4);
    studies_ = list(page, {tx_(678, "Date"), tx_(679, "Patient"), tx_(680, "ID"), tx_(681, "Modalities"),
                           tx_(683, "Series"), tx_(684, "Pictures"), tx_(682, "Description")});
    series_ = list(page, {tx_(685, "Number"), tx_(686, "Modality"), tx_(678, "Date"), tx_(684, "Pictures"),
                          tx_(682, "Description")});
    grid->addWidget(studies_, 2, 0, 1, 5);
    grid->addWidget(series_, 3, 0, 1, 5);
    grid->setRowStretch(2, 3);
    grid->setRowStretch(3, 2);
    move_ = new QCheckBox(tx_(688, "by C-MOVE"), page);
    fetch_ = new QPushButton(tx_(687, "Fetch"), page);
    grid->addWidget(move_, 4, 3);
    grid->addWidget(fetch_, 4, 4);
    connect(search_, &QPushButton::clicked, this, &PacsDialog::runSearch);
    connect(fetch_, &QPushButton::clicked, this, &PacsDialog::runFetch);
    // Choosing a study lists its series, but not while a job runs, so rows added during a search
    // start no series query.
    connect(studies_, &QTreeWidget::currentItemChanged, this, [this] {
        if (!worker_->busy())
            runSeries();
    });
    connect(id_, &QLineEdit::returnPressed, this, &PacsDialog::runSearch);
    connect(name_, &QLineEdit::returnPressed, this, &PacsDialog::runSearch);
    return page;
}

QWidget *PacsDialog::buildSend()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    items_ = list(page, {tx_(691, "Item"), tx_(692, "Answer")});
    items_->header()->resizeSection(0, 260);
    send_ = new QPushButton(tx_(672, "Send"), page);
    layout->addWidget(items_, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(send_);
    layout->addLayout(row);
    connect(send_, &QPushButton::clicked, this, &PacsDialog::runSend);
    return page;
}

// Rebuilds the node list from the settings; the combo index is the index into settings_.nodes that
// haveNode() and connection() use.
void PacsDialog::setSettings(const PacsSettings &settings)
{
    settings_ = settings;
    node_->clear();
    for (const PacsNodeSetting &node : settings_.nodes)
        node_->addItem(QStringLiteral("%1 (%2@%3:%4)").arg(node.name, node.aeTitle, node.host).arg(node.port));
    if (!settings_.nodes.empty())
        node_->setCurrentIndex(settings_.node);
}

// Drops earlier search, series and send results. There is one line per send item, in the order of
// sendItems_ and checked by default, because runSend maps line i to sendItems_[i].
void PacsDialog::setRecord(const RecordPatient &patient, const QString &fetchFolder, const QString &uidsFile,
                           const std::vector<PacsSendItem> &items)
{
    patient_ = patient;
    fetchFolder_ = fetchFolder;
    uidsFile_ = uidsFile;
    sendItems_ = items;
    id_->setText(patient.birthNumber);
    // Trimmed so that a missing first name or surname leaves no stray space.
    name_->setText((patient.surname + QLatin1Char(' ') + patient.firstName).trimmed());
    studies_->clear();
    series_->clear();
    items_->clear();
    for (const PacsSendItem &item : items) {
        auto *line = new QTreeWidgetItem(items_, {item.name, {}});
        line->setCheckState(0, Qt::Checked);
    }
    status_->clear();
}

bool PacsDialog::working() const
{
    return worker_->busy();
}

bool PacsDialog::haveNode()
{
    // The combo index is checked against the node list, which may be empty; otherwise the status
    // explains and no job starts.
    if (node_->currentIndex() >= 0 && node_->currentIndex() < int(settings_.nodes.size()))
        return true;
    status_->setText(tx_(702, "No PACS node is set up (Settings)."));
    return false;
}

pacs::Connection PacsDialog::connection() const
{
    return pacs::connectionOf(settings_, node_->currentIndex());
}

// Every job calls this with true before it starts and with false in its closing function; the node
// combo is locked too, so the connection does not change mid-job.
void PacsDialog::setWorking(bool working)
{
    for (QWidget *w : {static_cast<QWidget *>(search_), static_cast<QWidget *>(fetch_), static_cast<QWidget *>(send_),
                       static_cast<QWidget *>(node_)})
        w->setEnabled(!working);
    cancel_->setEnabled(working);
    if (working) {
        // A 0..0 range shows the bar as busy, with no fraction.
        progress_->setRange(0, 0);  // busy until a count is known
    } else {
        // After a job the bar shows full (1 of 1), whether the job succeeded or failed.
        progress_->setRange(0, 1);
        progress_->setValue(1);
    }
}

void PacsDialog::addStudy(const pacs::StudyRow &row)
{
    auto *line = new QTreeWidgetItem(studies_, {shownDate(row.date), row.patientName, row.patientId, row.modalities,
                                                count(row.series), count(row.pictures), row.description});
    // The study UID rides on column 0 of the row, for runSeries() and runFetch().
    line->setData(0, Qt::UserRole, row.studyUid);
}

void PacsDialog::runSearch()
{
    if (worker_->busy() || !haveNode())
        return;
    // Birth number and name go as typed, trimmed; both dates start unset, and an empty date field
    // leaves its date unset.
    pacs::StudyQuery query{id_->text().trimmed(), name_->text().trimmed(), {}, {}};
    // Both date fields are checked the same way, through a pointer to the query date each one
    // fills; the first invalid one stops the search before any list is cleared.
    for (auto [field, date] : {std::pair{from_, &query.from}, std::pair{to_, &query.to}}) {
        if (field->text().trimmed().isEmpty())
            continue;
        *date = QDate::fromString(field->text().trimmed(), Qt::ISODate);
        if (!date->isValid()) {
            status_->setText(tx_(704, "Enter a date as YYYY-MM-DD."));
            field->setFocus();
            return;
        }
    }
    studies_->clear();
    series_->clear();
    setWorking(true);
    status_->setText(tx_(693, "Searching… %1 studies").arg(0));
    // Result and count live in shared pointers because the job and closing functions outlive this
    // call and read the same values.
    auto result = std::make_shared<pacs::Status>();
    auto found = std::make_shared<std::atomic<int>>(0);
    const pacs::Connection to = connection();
    PacsWorker *worker = worker_;
    worker_->start(
        [to, query, result, found, worker, this] {
            *result = pacs::findStudies(
                to, query,
                [&](const pacs::StudyRow &row) {
                    // Counted on the job's side; each posted update reads the current total rather
                    // than a copy.
                    ++*found;
                    // Rows reach the list as they come; the list sorts at the end.
                    worker->post([this, row, found] {
                        addStudy(row);
                        status_->setText(tx_(693, "Searching… %1 studies").arg(found->load()));
                    });
                    // Returning false ends the search early once the worker is stopping.
                    return !worker->stopping();
                },
                [worker] { return worker->stopping(); });
        },
        [this, result] {
            setWorking(false);
            // Sorting is switched on only after the last row, newest date first; the ISO text from
            // shownDate() sorts by date.
            studies_->setSortingEnabled(true);
            studies_->sortByColumn(0, Qt::DescendingOrder);
            for (int c = 0; c < studies_->columnCount() - 1; ++c)
                studies_->resizeColumnToContents(c);
            status_->setText(result->ok() ? tx_(694, "%1 studies found.").arg(studies_->topLevelItemCount())
                                          : pacsStatusText(*result, tx_));
        });
}

void PacsDialog::runSeries()
{
    // Cleared first, so that a study without a node, or a failed lookup, never shows another
    // study's series. The studies list calls this only while no job runs.
    series_->clear();
    QTreeWidgetItem *study = studies_->currentItem();
    if (!study || !haveNode())
        return;
    const QString uid = study->data(0, Qt::UserRole).toString();
    auto rows = std::make_shared<std::vector<pacs::SeriesRow>>();
    auto result = std::make_shared<pacs::Status>();
    const pacs::Connection to = connection();
    PacsWorker *worker = worker_;
    setWorking(true);
    worker_->start(
        [to, uid, rows, result, worker] {
            *result = pacs::findSeries(to, uid, [&](const pacs::SeriesRow &row) {
                // Rows are collected here and added all together in the closing function, not
                // posted one by one.
                rows->push_back(row);
                return !worker->stopping();
            });
        },
        [this, rows, result] {
            setWorking(false);
            for (const pacs::SeriesRow &row : *rows) {
                auto *line = new QTreeWidgetItem(series_, {row.number, row.modality, shownDate(row.date),
                                                           count(row.pictures), row.description});
                line->setData(0, Qt::UserRole, row.seriesUid);
            }
            series_->sortItems(0, Qt::AscendingOrder);
            status_->setText(result->ok() ? tx_(705, "%1 series.").arg(rows->size()) : pacsStatusText(*result, tx_));
        });
}

void PacsDialog::runFetch()
{
    if (worker_->busy() || !haveNode())
        return;
    QTreeWidgetItem *study = studies_->currentItem();
    if (!study) {
        status_->setText(tx_(701, "Choose a study first."));
        return;
    }
    // A chosen series narrows the fetch to it; without one, the series UID is empty.
    QTreeWidgetItem *series = series_->currentItem();
    const pacs::RetrieveRequest request{study->data(0, Qt::UserRole).toString(),
                                        series ? series->data(0, Qt::UserRole).toString() : QString(),
                                        move_->isChecked() ? pacs::Method::Move : pacs::Method::Get};
    auto result = std::make_shared<pacs::FetchResult>();
    const pacs::Connection to = connection();
    // Folder and patient are copied so that the job does not read members that setRecord() may
    // change while it runs.
    const QString folder = fetchFolder_;
    const RecordPatient patient = patient_;
    PacsWorker *worker = worker_;
    setWorking(true);
    status_->setText(tx_(695, "Fetching… %1 of %2").arg(0).arg(QStringLiteral("?")));
    worker_->start(
        [to, request, folder, patient, result, worker, this] {
            *result = pacs::fetchIntoRecord(
                to, request, folder, patient,
                [worker, this](int received, int total) {
                    worker->post([this, received, total] {
                        // Until a total is known (0 or less), the bar stays busy and the status
                        // shows ? for the total.
                        if (total > 0) {
                            progress_->setRange(0, total);
                            progress_->setValue(received);
                        }
                        status_->setText(tx_(695, "Fetching… %1 of %2").arg(received).arg(total > 0 ? QString::number(total) : QStringLiteral("?")));
                    });
                },
                [worker] { return worker->stopping(); });
        },
        [this, result] {
            setWorking(false);
            // A failed retrieval shows only its status, with no count of filed objects.
            if (!result->retrieval.status.ok()) {
                status_->setText(pacsStatusText(result->retrieval.status, tx_));
                return;
            }
            QString text = tx_(696, "%1 objects filed.").arg(result->filed.size());
            // Objects of another patient are counted apart from the filed ones.
            if (!result->otherPatient.empty())
                text += QLatin1Char(' ') + tx_(697, "%1 objects belong to another patient and were not filed.")
                                               .arg(result->otherPatient.size());
            status_->setText(text);
            // The window is told only when something was filed and a callback is set.
            if (!result->filed.isEmpty() && fetched)
                fetched(result->filed);
        });
}

void PacsDialog::runSend()
{
    if (worker_->busy() || !haveNode())
        return;
    std::vector<pacs::SendItem> chosen;
    std::vector<int> lines;
    bool pictures = false;
    // Walks the lines up to the shorter of the list and sendItems_, clearing every answer from an
    // earlier send, checked or not.
    for (int i = 0; i < items_->topLevelItemCount() && i < int(sendItems_.size()); ++i) {
        items_->topLevelItem(i)->setText(1, {});
        if (items_->topLevelItem(i)->checkState(0) != Qt::Checked)
            continue;
        const PacsSendItem &item = sendItems_[size_t(i)];
        chosen.push_back({item.path, item.dicom, item.taken});
        // lines[k] is the list line of chosen[k], so the answer for index k lands on the right
        // row.
        lines.push_back(i);
        // Any non-DICOM item makes the send need the record's UIDs.
        pictures = pictures || !item.dicom;
    }
    // With nothing checked, nothing is sent and the status stays as it was.
    if (chosen.empty())
        return;
    pacs::RecordUids uids;
    if (pictures) {
        uids = pacs::recordUids(uidsFile_);
        // An empty study UID from the file counts as a local failure naming that file, and nothing
        // is sent; a send of DICOM items only skips this step.
        if (uids.study.isEmpty()) {
            status_->setText(pacsStatusText({pacs::Outcome::LocalFailed, uidsFile_}, tx_));
            return;
        }
    }
    const pacs::Patient patient = pacs::patientOfRecord(patient_.surname, patient_.firstName, patient_.birthNumber);
    auto result = std::make_shared<pacs::Status>();
    auto sent = std::make_shared<std::atomic<int>>(0);
    auto stored = std::make_shared<std::atomic<int>>(0);
    const pacs::Connection to = connection();
    PacsWorker *worker = worker_;
    const int total = int(chosen.size());
    setWorking(true);
    progress_->setRange(0, total);
    progress_->setValue(0);
    worker_->start(
        [to, chosen, patient, uids, result, sent, stored, lines, total, worker, this] {
            *result = pacs::sendItems(
                to, chosen, patient, uids,
                [&](int index, const pacs::ItemAnswer &answer) {
                    // sent counts every answer and stored only the stored ones; done is taken from
                    // the increment, so each posted update carries its own number.
                    const int done = ++*sent;
                    if (answer.stored)
                        ++*stored;
                    const int line = lines[size_t(index)];
                    worker->post([this, line, answer, done, total] {
                        // The answer column reads Stored, Stored – reason, or just the reason when
                        // the item was not stored.
                        items_->topLevelItem(line)->setText(
                            1, answer.stored ? (answer.reason.isEmpty() ? tx_(700, "Stored") : tx_(700, "Stored") + QStringLiteral(" – ") + answer.reason)
                                             : answer.reason);
                        progress_->setValue(done);
                        status_->setText(tx_(698, "Sending… %1 of %2").arg(done).arg(total));
                    });
                },
                [worker] { return worker->stopping(); });
        },
        [this, result, stored, total] {
            setWorking(false);
            // On success the summary counts stored items against all chosen items; a failed send
            // shows its status instead.
            status_->setText(result->ok() ? tx_(699, "Sent %1 of %2 items.").arg(stored->load()).arg(total)
                                          : pacsStatusText(*result, tx_));
        });
}

void PacsDialog::reject()
{
    // Closing stops the work; what was fetched so far is not filed.
    worker_->cancel();
    // QDialog::reject hides the dialog without deleting it, so the next PACS command reuses the
    // same one.
    QDialog::reject();
}

}  // namespace imagora
