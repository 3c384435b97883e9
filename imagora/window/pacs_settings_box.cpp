/*
 * Edits a private copy of the PACS settings through one set of node fields that is reused for
 * whichever node the list shows. showNode fills the fields from the copy, and keepFields writes
 * them back before another node is shown, so every switch, add, remove or read calls keepFields
 * first. shown() joins that copy with the viewer-wide fields and drops nodes that cannot be
 * reached, and store() hands the result out. Echo runs pacs::echo on a PacsWorker the box owns and
 * puts the worded outcome into the answer label on the box's own thread.
 */
#include "window/pacs_settings_box.h"

#include "pacs/echo.h"
#include "window/pacs_worker.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

namespace imagora {

namespace {

// A spin box that holds values only within low..high; QSpinBox clamps anything outside that range
// to the nearest end.
QSpinBox *numberField(QWidget *parent, int low, int high)
{
    auto *field = new QSpinBox(parent);
    field->setRange(low, high);
    return field;
}

}  // namespace

// The group title is padded with a space on each side of the translated word.
PacsSettingsBox::PacsSettingsBox(QWidget *parent, const PacsText &tx)
    : QGroupBox(QStringLiteral(" %1 ").arg(tx(640, "PACS")), parent), tx_(tx)
{
    setObjectName("PacsBox");
    auto *grid = new QGridLayout(this);
    nodeList_ = new QComboBox(this);
    add_ = new QPushButton(tx(647, "Add"), this);
    remove_ = new QPushButton(tx(648, "Remove"), this);
    name_ = new QLineEdit(this);
    ae_ = new QLineEdit(this);
    // DICOM allows at most 16 characters in an AE title, so the field refuses longer input.
    ae_->setMaxLength(16);
    host_ = new QLineEdit(this);
    // 1..65535 is the TCP port range; port 0 cannot be entered.
    port_ = numberField(this, 1, 65535);
    caFile_ = new QLineEdit(this);
    auto *browseCa = new QPushButton("...", this);
    ownAe_ = new QLineEdit(this);
    ownAe_->setMaxLength(16);
    receivePort_ = numberField(this, 1, 65535);
    connectTimeout_ = numberField(this, 1, 600);
    responseTimeout_ = numberField(this, 1, 3600);
    echo_ = new QPushButton(tx(653, "Echo"), this);
    answer_ = new QLabel(this);
    answer_->setWordWrap(true);
    // Parented to the box, so the worker, and with it the join of its thread, goes when the box
    // goes.
    worker_ = new PacsWorker(this);

    int row = 0;
    grid->addWidget(new QLabel(tx(641, "Node"), this), row, 0);
    grid->addWidget(nodeList_, row, 1, 1, 3);
    grid->addWidget(add_, row, 4);
    grid->addWidget(remove_, row++, 5);
    grid->addWidget(new QLabel(tx(642, "Name"), this), row, 0);
    grid->addWidget(name_, row, 1);
    grid->addWidget(new QLabel(tx(643, "AE title"), this), row, 2);
    grid->addWidget(ae_, row++, 3, 1, 3);
    grid->addWidget(new QLabel(tx(644, "Host"), this), row, 0);
    grid->addWidget(host_, row, 1);
    grid->addWidget(new QLabel(tx(645, "Port"), this), row, 2);
    grid->addWidget(port_, row++, 3, 1, 3);
    grid->addWidget(new QLabel(tx(646, "CA certificate (TLS)"), this), row, 0);
    grid->addWidget(caFile_, row, 1, 1, 4);
    grid->addWidget(browseCa, row++, 5);
    grid->addWidget(new QLabel(tx(649, "Own AE title"), this), row, 0);
    grid->addWidget(ownAe_, row, 1);
    grid->addWidget(new QLabel(tx(650, "Receive port"), this), row, 2);
    grid->addWidget(receivePort_, row++, 3, 1, 3);
    grid->addWidget(new QLabel(tx(651, "Time-out to connect (s)"), this), row, 0);
    grid->addWidget(connectTimeout_, row, 1);
    grid->addWidget(new QLabel(tx(652, "Time-out for answers (s)"), this), row, 2);
    grid->addWidget(responseTimeout_, row++, 3, 1, 3);
    grid->addWidget(echo_, row, 0);
    grid->addWidget(answer_, row, 1, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // keepFields must run before showNode: it saves the node being left, and showNode then
    // overwrites the fields with the new node.
    connect(nodeList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        keepFields();
        showNode(index);
    });
    // Adding also keeps the current fields first; once kMaxPacsNodes nodes exist, the click does
    // nothing. The new node starts with port 104, and choosing it as current makes the list's
    // change signal show it.
    connect(add_, &QPushButton::clicked, this, [this] {
        keepFields();
        if (int(edited_.nodes.size()) >= kMaxPacsNodes)
            return;
        edited_.nodes.push_back({tx_(663, "New node"), QStringLiteral("PACS"), QStringLiteral("localhost"), 104, {}});
        nodeList_->addItem(edited_.nodes.back().name);
        nodeList_->setCurrentIndex(nodeList_->count() - 1);
    });
    // With no node chosen (index -1) there is nothing to remove.
    connect(remove_, &QPushButton::clicked, this, [this] {
        const int index = nodeList_->currentIndex();
        if (index < 0)
            return;
        // With nodes A, B, C and B shown, erasing B moves C to index 1. Without -1 here, a
        // keepFields triggered by the list's change signal would write B's fields into C.
        shownNode_ = -1;  // its fields are not kept
        edited_.nodes.erase(edited_.nodes.begin() + index);
        nodeList_->removeItem(index);
        showNode(nodeList_->currentIndex());
    });
    // The list entry follows the name as it is typed, before keepFields stores it.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (shownNode_ >= 0)
            nodeList_->setItemText(shownNode_, text);
    });
    connect(browseCa, &QPushButton::clicked, this, [this] {
        // The dialog starts at the current path and offers PEM files first, then any file; Cancel
        // returns an empty string and leaves the field unchanged.
        const QString file = QFileDialog::getOpenFileName(this, {}, caFile_->text(), QStringLiteral("PEM (*.pem *.crt);;* (*)"));
        if (!file.isEmpty())
            caFile_->setText(file);
    });
    connect(echo_, &QPushButton::clicked, this, &PacsSettingsBox::runEcho);
}

// Replaces the copy and all fields. The signal blocker keeps clear, addItem and setCurrentIndex
// from firing keepFields/showNode halfway through. shownNode_ is reset first, so nothing from the
// previous copy is written into the new one.
void PacsSettingsBox::load(const PacsSettings &settings)
{
    edited_ = settings;
    shownNode_ = -1;
    const QSignalBlocker quiet(nodeList_);
    nodeList_->clear();
    for (const PacsNodeSetting &node : edited_.nodes)
        nodeList_->addItem(node.name);
    // With no nodes the list shows nothing (-1), and showNode then blanks and disables the node
    // fields.
    nodeList_->setCurrentIndex(edited_.nodes.empty() ? -1 : edited_.node);
    ownAe_->setText(settings.aeTitle);
    receivePort_->setValue(settings.receivePort);
    connectTimeout_->setValue(settings.connectSeconds);
    responseTimeout_->setValue(settings.responseSeconds);
    // Called directly because the blocked list sent no change signal.
    showNode(nodeList_->currentIndex());
    answer_->clear();
}

// The fields of the node shown into the copy.
void PacsSettingsBox::keepFields()
{
    // Does nothing when no node is shown, or when the index no longer fits the copy.
    if (shownNode_ < 0 || shownNode_ >= int(edited_.nodes.size()))
        return;
    PacsNodeSetting &node = edited_.nodes[size_t(shownNode_)];
    node.name = name_->text().trimmed();
    node.aeTitle = ae_->text().trimmed();
    node.host = host_->text().trimmed();
    node.port = port_->value();
    node.caFile = caFile_->text().trimmed();
    // A node saved with an empty name is listed under its AE title: name "" with AE title ARCHIVE
    // is stored as name ARCHIVE.
    if (node.name.isEmpty())
        node.name = node.aeTitle;
}

void PacsSettingsBox::showNode(int index)
{
    // Index -1 or one outside the copy shows a default-constructed node and disables its fields
    // and Remove, so no edit can go to a node that does not exist.
    const bool any = index >= 0 && index < int(edited_.nodes.size());
    shownNode_ = any ? index : -1;
    const PacsNodeSetting node = any ? edited_.nodes[size_t(index)] : PacsNodeSetting{};
    name_->setText(node.name);
    ae_->setText(node.aeTitle);
    host_->setText(node.host);
    port_->setValue(node.port);
    caFile_->setText(node.caFile);
    for (QWidget *field : {static_cast<QWidget *>(name_), static_cast<QWidget *>(ae_), static_cast<QWidget *>(host_),
                           static_cast<QWidget *>(port_), static_cast<QWidget *>(caFile_), static_cast<QWidget *>(remove_)})
        field->setEnabled(any);
    // Echo stays off while a test is still running on the worker.
    echo_->setEnabled(any && !worker_->busy());
    // The last answer belonged to the node shown before, so it is cleared.
    answer_->clear();
}

// Reads the fields without changing what they show, apart from first saving the shown node into
// the copy.
PacsSettings PacsSettingsBox::shown()
{
    keepFields();
    PacsSettings settings = edited_;
    // An own AE title left blank, or made of spaces only, becomes IMAGORA.
    settings.aeTitle = ownAe_->text().trimmed().isEmpty() ? QStringLiteral("IMAGORA") : ownAe_->text().trimmed();
    settings.receivePort = receivePort_->value();
    settings.connectSeconds = connectTimeout_->value();
    settings.responseSeconds = responseTimeout_->value();
    // A node without AE title or host cannot be reached and is not kept.
    std::erase_if(settings.nodes, [](const PacsNodeSetting &node) { return node.aeTitle.isEmpty() || node.host.isEmpty(); });
    // The list's index is clamped to the nodes that survive. With list index 3 and 2 nodes left,
    // node is 1; with index -1 it is 0, and it is also 0 when no node remains.
    settings.node = settings.nodes.empty() ? 0 : std::clamp(nodeList_->currentIndex(), 0, int(settings.nodes.size()) - 1);
    return settings;
}

void PacsSettingsBox::store(PacsSettings &settings)
{
    // Replaces the whole settings object, including fields this box does not show.
    settings = shown();
}

bool PacsSettingsBox::echoRunning() const
{
    return worker_->busy();
}

// Tests what the fields show now, even before anything is stored. A missing node or a test still
// running is reported with the Unreachable text and no detail.
void PacsSettingsBox::runEcho()
{
    const PacsSettings settings = shown();
    const int index = nodeList_->currentIndex();
    if (index < 0 || index >= int(settings.nodes.size()) || worker_->busy()) {
        answer_->setText(pacsStatusText({pacs::Outcome::Unreachable, {}}, tx_));
        return;
    }
    // The connection is copied into the work, so the worker thread touches no widget or settings
    // object.
    const pacs::Connection connection = pacs::connectionOf(settings, index);
    // Shared by both closures: the work thread writes it and the done step reads it on the box's
    // thread after the work has ended.
    auto result = std::make_shared<pacs::Status>();
    echo_->setEnabled(false);
    answer_->setText(tx_(654, "Testing the connection…"));
    worker_->start([connection, result] { *result = pacs::echo(connection); },
                   [this, result] {
                       // Echo is enabled again only if a node is still chosen when the answer
                       // arrives.
                       echo_->setEnabled(nodeList_->currentIndex() >= 0);
                       answer_->setText(pacsStatusText(*result, tx_));
                   });
}

}  // namespace imagora
