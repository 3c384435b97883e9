// Stopping the setup window on the user's word: the end button, Escape and
// the close box ask first; a stop during a phase waits for the phase to
// reach its next command or file, and then the script's "CancelControls"
// records what was left (the demo product registers it as partly
// installed, so that its uninstallation removes it) and shows its page.
#include "window/setup_form.h"

#include "window/window_texts.h"

#include "tavrolib/c00_frame.h"

#include <QMessageBox>
#include <QPushButton>

namespace tavro::setup::window {

bool TSetupForm::ask(const QString &text, bool yesByDefault)
{
    QMessageBox box(QMessageBox::Question, windowTitle(), text, QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName("SetupQuestion");
    box.button(QMessageBox::Yes)->setText(OwnTextOf(kYes));
    box.button(QMessageBox::No)->setText(OwnTextOf(kNo));
    box.setDefaultButton(yesByDefault ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TSetupForm::askEnd()
{
    if (asking_ || finished_)
        return;
    // The outcome is settled (the last page): nothing to stop.
    if (result_ >= 0 || counter_ < 0) {
        close();
        return;
    }
    asking_ = true;
    const bool stop =
        options_.unattended || ask(OwnTextOf(options_.uninstall ? kStopUninstall : kStopInstall), false);
    asking_ = false;
    if (stop && !finished_)
        stopInstallation();
}

void TSetupForm::stopInstallation()
{
    result_ = kExitCancelled;
    runner_.requestStop();
    // A program the script waits for is not waited for any longer.
    if (runner_.isOpen() && runner_.script().state() < 0)
        runner_.script().setState(2);
    // A running phase ends at its next command; the press then goes on here.
    if (!pressing_)
        runCancelPhase();
}

void TSetupForm::runCancelPhase()
{
    runner_.clearStop();
    // Only an installation that has begun has anything to record; the page
    // that says so stays until OK or the end button closes the window.
    const bool began = !options_.uninstall && counter_ >= kFirstPhaseStep;
    counter_ = kEndStep;
    if (began && InstallRunnerRun(runner_, "CancelControls") == 1 && !options_.unattended &&
        !C00_ApplicationTerminateFlag(-1)) {
        LabelFile->clear();
        BtnOk->show();
        BtnOk->setEnabled(true);
        BtnOk->setFocus();
        pages_.clear();
        updateButtons();
        return;
    }
    close();
}

}  // namespace tavro::setup::window
