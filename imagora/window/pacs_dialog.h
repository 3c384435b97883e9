// The PACS window of the record window (Ctrl+F, and "Find in PACS..." in
// the Load menu). Find: a node's studies of the record's patient by birth
// number, name and date range, listed as they come, then the chosen
// study's series; Fetch brings the chosen series (or the whole study) into
// the acquisition folder through filing.h, with a progress bar and Cancel.
// Send: the record's items, each with a tick box and, after sending, the
// node's answer. Every service runs on a PacsWorker; the window only
// shows and words.
#pragma once

#include "dicom/other_patients.h"
#include "pacs/find.h"
#include "pacs/store.h"
#include "record/settings.h"
#include "window/pacs_texts.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace imagora {

class PacsWorker;

// An item of the record offered for sending.
struct PacsSendItem {
    QString name;     // as listed in the record
    QString path;     // its file in the work folder
    bool dicom = false;
    QDateTime taken;
};

class PacsDialog : public QDialog {
    Q_OBJECT
public:
    PacsDialog(QWidget *parent, const PacsSettings &settings, const PacsText &tx);
    ~PacsDialog() override;

    // The record's patient (search keys, filing guard, sent pictures), the
    // folder fetched objects are filed in, the ini where the record's UIDs
    // are kept and the items that can be sent.
    void setRecord(const RecordPatient &patient, const QString &fetchFolder, const QString &uidsFile,
                   const std::vector<PacsSendItem> &items);
    void setSettings(const PacsSettings &settings);

    // After a fetch that filed objects: their paths, for the record to load.
    std::function<void(const QStringList &filed)> fetched;

    // For the tests.
    QLineEdit *idField() const { return id_; }
    QLineEdit *nameField() const { return name_; }
    QLineEdit *fromField() const { return from_; }
    QLineEdit *toField() const { return to_; }
    QPushButton *searchButton() const { return search_; }
    QPushButton *fetchButton() const { return fetch_; }
    QPushButton *cancelButton() const { return cancel_; }
    QPushButton *sendButton() const { return send_; }
    QCheckBox *moveBox() const { return move_; }
    QTreeWidget *studyList() const { return studies_; }
    QTreeWidget *seriesList() const { return series_; }
    QTreeWidget *itemList() const { return items_; }
    QLabel *statusLine() const { return status_; }
    QProgressBar *progress() const { return progress_; }
    QTabWidget *tabs() const { return tabs_; }
    bool working() const;

    // Closing (Escape, the close box) stops the work under way.
    void reject() override;

private:
    QWidget *buildFind();
    QWidget *buildSend();
    bool haveNode();
    pacs::Connection connection() const;
    void runSearch();
    void runSeries();
    void runFetch();
    void runSend();
    void setWorking(bool working);
    void addStudy(const pacs::StudyRow &row);

    PacsText tx_;
    PacsSettings settings_;
    RecordPatient patient_;
    QString fetchFolder_;
    QString uidsFile_;
    std::vector<PacsSendItem> sendItems_;
    PacsWorker *worker_ = nullptr;

    QTabWidget *tabs_ = nullptr;
    QComboBox *node_ = nullptr;
    QLineEdit *id_ = nullptr;
    QLineEdit *name_ = nullptr;
    QLineEdit *from_ = nullptr;
    QLineEdit *to_ = nullptr;
    QPushButton *search_ = nullptr;
    QTreeWidget *studies_ = nullptr;
    QTreeWidget *series_ = nullptr;
    QCheckBox *move_ = nullptr;
    QPushButton *fetch_ = nullptr;
    QTreeWidget *items_ = nullptr;
    QPushButton *send_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QLabel *status_ = nullptr;
};

}  // namespace imagora
