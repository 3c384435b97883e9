// The window "Setup" (TSetupForm): the installer's one window and the host
// of the install runner. Its client area (543 x 341) holds the picture panel
// (picture and version label) at the top left, the progress panel below it,
// the set panel to the right (the script's working area: label, read-me
// memo, language choice, requirements panel; the input panels and the
// port-settings window are placed relative to its top left corner) and the
// control panel with the OK and end buttons below the set panel.
//
// The OK button drives a step counter: 0 start, 10 language choice, 11
// read-me, 12 computer requirements, 13 the first phase ("InstallControls"),
// then one script phase per press; in uninstall mode 1000 and up
// ("UninstallControls" first). A press that leaves the counter negative
// closes the window. With the auto-click flag at 1 the next press follows
// by itself (at the end of a press, or on the 50 ms timer).
//
// The Back button, left of OK, shows the page before again: a fixed step
// as it was, a page of the script by running its phase again (a new pass;
// the panels of the page left are hidden first). It is offered on every
// page after the first until the installation begins to change the
// computer (its first progress above 0); a last page (the outcome settled,
// no phase to follow) offers OK alone. The Tab key follows the page from
// top to bottom, left to right within a row.
//
// Keys: Enter presses the default button (OK), Escape is the end button, F1
// opens setup's help.
//
// The window's own texts (caption, buttons, questions) come from setup's own
// text table (window_texts.h) and follow the language as the product's do.
// The end button (and the window's close box) asks before it stops an
// installation or uninstallation whose outcome the script has not settled
// ("sSetResult"); a stop asked for while a phase runs takes effect before
// its next command or file, and then the script's phase "CancelControls"
// (when it has one) records what was left and shows the page that says so.
// An uninstallation asks first whether to remove the product. In the
// unattended mode ("/auto") every page is confirmed as it stands and every
// question answered yes, up to a page that reports a failure. After the
// user's OK a page may lead back to one shown before (a new pass of the
// runner), and a failure it reported is open again.
//
// Closing logs the source, destination and progress, and closes the runner
// and its panels. A close asked for while a phase runs (the end button
// during "RunAndWait", the library's terminate flag) ends the phase first.
// The outcome is the program's exit code (exitCode).
#pragma once

#include "install/install_runner.h"
#include "window/input_panels.h"
#include "window/requirements.h"
#include "window/set_ports.h"
#include "window/setup_options.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace tavro::setup::window {

class TSetupForm : public QDialog, public InstallHost {
public:
    static constexpr int kClientWidth = 543, kClientHeight = 341;

    explicit TSetupForm(const SetupOptions &options);
    ~TSetupForm() override;

    // ---- The step machine --------------------------------------------------
    // OK pressed; `byPerson` false for the window's own presses (its start,
    // the auto-click timer). A person's press lets the next phase be one
    // shown before.
    void pressOk(bool byPerson = true);
    int32_t stepCounter() const { return counter_; }
    int32_t autoClick() const { return autoClick_; }
    char language() const { return letter_; }
    const std::vector<std::string> &productList() const { return products_; }
    InstallRunner &runner() { return runner_; }
    InputPanels &inputPanels() { return panels_; }
    TSetPorts *setPorts() const { return ports_.get(); }
    bool finished() const { return finished_; }

    // The program's exit code once the window has ended: kExitDone when the
    // installation or uninstallation ran to its end (or the script's
    // "sSetResult"), kExitFailed when it could not run or the script ended
    // it ("ExitApplication") or reported a failure, kExitCancelled when the
    // user stopped it.
    static constexpr int kExitDone = 0, kExitFailed = 1, kExitCancelled = 3;
    int exitCode() const { return result_ < 0 ? kExitFailed : result_; }
    // The end button, Escape and the close box: asks, then stops.
    void askEnd();
    // The Back button: the page before this one again.
    void goBack();

    // ---- InstallHost ---------------------------------------------------------
    void windowCommand(Script &script, const char *name) override;
    void showProgress(int32_t percent) override;
    const char *versionText() override { return version_.c_str(); }
    void closeWindow() override;
    void copying(const char *target) override;
    // Unattended ("/auto"), nobody reads the window: on standard error too.
    void failureReported(const char *line) override;
    void processMessages() override;
    void windowControl(int32_t code, int32_t extra) override;
    int32_t bitmapPanel(const BitmapPanelRequest &request) override;
    int32_t selectFile(const char *folder, const char *title, const char *filter, char *out, int32_t max) override;
    bool copyToClipboard(const char *text) override;
    int32_t bitsPerPixel() override;

    // The controls, named as the window's design names them.
    QWidget *PnlPicture, *PnlProgress, *PnlSet, *PnlControl;
    QLabel *Image1, *LabelVerze, *LabelProgress, *Label1;
    QLabel *LabelFile;  // the file being installed, below the progress bar
    QProgressBar *ProgressBar1;
    QPlainTextEdit *Memo1;
    QGroupBox *RGrpLanguage;
    QButtonGroup *languageButtons;
    QWidget *PnlPcWarn;
    QLabel *LblPcWarn, *LblPcWp0, *LblPcWp1, *LblPcWp2;
    QPushButton *BtnBack, *BtnOk, *BtnKonec;
    QTimer *Timer1;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Step counter values.
    static constexpr int32_t kLanguageStep = 10, kReadMeStep = 11, kRequirementsStep = 12, kFirstPhaseStep = 13;
    static constexpr int32_t kUninstallStep = 1000, kEndStep = -1000;

    void buildControls();
    void layoutPanels();
    void applyLanguage();
    void applyOwnTexts();
    void rebuildProductList();
    void openScript();
    void runPhase(const char *name);
    void runFirstPhase(const char *name);
    bool stepStart();
    bool stepReadMe();
    bool stepRequirements();
    void onePress();
    void chooseLanguage(int index);
    void finish();
    bool ask(const QString &text, bool yesByDefault);
    void stopInstallation();
    void runCancelPhase();
    void highlightLanguageGroup(bool focused);
    // After a press: Back where there is a page to go back to, one button on
    // a last page, the Tab order of what the page shows.
    void updateButtons();
    void orderTabs();
    // F1: setup's help in the current language with the desktop's browser,
    // or a message that says why not and where the file is.
    void showHelp();
    QPushButton *button(int32_t number) const;

    // Window commands (window_commands.cpp).
    using Command = void (TSetupForm::*)(Script &);
    static const std::pair<const char *, Command> kCommands[];
    void applicationReset(Script &s);
    void setupCaption(Script &s);
    void setupTitle(Script &s);
    void setButtonText(Script &s);
    void setButtonVisible(Script &s);
    void setButtonEnabled(Script &s);
    void setButtonFocus(Script &s);
    void loadBitmap(Script &s);
    void loadVersionInfo(Script &s);
    void setLabelPos(Script &s);
    void setLabelColor(Script &s);
    void setLabelText(Script &s);
    void addLabelText(Script &s);
    void insertLabelText(Script &s);
    void enableLabel(Script &s);
    void visibleLabel(Script &s);
    void setAutoClick(Script &s);
    void setResult(Script &s);
    void getPosParam(Script &s);
    void createSetPorts(Script &s);
    void initSetPorts(Script &s);
    void storeSetPorts(Script &s);
    void visibleSetPorts(Script &s);

    SetupOptions options_;
    InstallRunner runner_;
    InputPanels panels_;
    std::unique_ptr<TSetPorts> ports_;
    int32_t scriptSlot_ = 0;
    int32_t counter_ = 0;
    int32_t autoClick_ = 0;
    bool languageChoice_ = true;
    char letter_ = '?';
    std::vector<std::string> products_;
    std::string version_;
    bool startLogged_ = false;
    bool minimised_ = false;
    int rememberedLeft_ = -1000000;
    int pressing_ = 0;
    bool closeAsked_ = false;
    bool finished_ = false;
    int32_t result_ = -1;  // the settled outcome (an exit code); -1 none yet
    bool asking_ = false;
    // The pages shown that Back leads to, the current one last: the step
    // each was shown at and, for a page of the script, the phase that
    // showed it. `shown_` is the page the latest step ended on; `backPhase_`
    // the phase the next press runs by name instead of the next one.
    struct Page {
        int32_t step = 0;
        std::string phase;
    };
    std::vector<Page> pages_;
    Page shown_;
    std::string backPhase_;
    // The caption and button texts the script has set, which a change of
    // language leaves alone.
    bool scriptCaption_ = false;
    bool scriptTitle_ = false;
    bool scriptButtonText_[2] = {false, false};
    uintptr_t sessionWindow_ = 0;
};

}  // namespace tavro::setup::window
