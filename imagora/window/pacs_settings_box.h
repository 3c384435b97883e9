// The PACS part of the settings window: the nodes (chosen in a list, each
// with name, AE title, host, port and CA file), the viewer's own AE title,
// receive port and time-outs, and "Echo", which tests the node shown
// (C-ECHO on a worker) and says what happened in the user's language.
// It edits a copy; store() hands it to the settings.
#pragma once

#include "record/settings.h"
#include "window/pacs_texts.h"

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace imagora {

class PacsWorker;

class PacsSettingsBox : public QGroupBox {
    Q_OBJECT
public:
    PacsSettingsBox(QWidget *parent, const PacsText &tx);

    void load(const PacsSettings &settings);
    void store(PacsSettings &settings);
    // The settings as the fields show them now.
    PacsSettings shown();

    QComboBox *nodeList() const { return nodeList_; }
    QLineEdit *aeField() const { return ae_; }
    QLineEdit *hostField() const { return host_; }
    QSpinBox *portField() const { return port_; }
    QPushButton *echoButton() const { return echo_; }
    QPushButton *addButton() const { return add_; }
    QLabel *echoAnswer() const { return answer_; }
    bool echoRunning() const;

private:
    void keepFields();
    void showNode(int index);
    void runEcho();

    PacsText tx_;
    PacsSettings edited_;
    int shownNode_ = -1;
    QComboBox *nodeList_ = nullptr;
    QLineEdit *name_ = nullptr;
    QLineEdit *ae_ = nullptr;
    QLineEdit *host_ = nullptr;
    QSpinBox *port_ = nullptr;
    QLineEdit *caFile_ = nullptr;
    QLineEdit *ownAe_ = nullptr;
    QSpinBox *receivePort_ = nullptr;
    QSpinBox *connectTimeout_ = nullptr;
    QSpinBox *responseTimeout_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *remove_ = nullptr;
    QPushButton *echo_ = nullptr;
    QLabel *answer_ = nullptr;
    PacsWorker *worker_ = nullptr;
};

}  // namespace imagora
