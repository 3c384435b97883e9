// The OK button's step machine of the setup window.
#include "window/setup_form.h"

#include "tool/text.h"
#include "window/comma_text.h"
#include "window/window_texts.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c16_errors.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <string>

namespace tavro::setup::window {

using panels::fromLibrary;
using panels::fromLibraryName;

namespace {

void logActivity(const std::string &line) { C16_ErrWatch(0, line.c_str(), C16_LEVEL_ACTIVITY, 0, 1, 1); }

}  // namespace

void TSetupForm::pressOk(bool byPerson)
{
    if (pressing_ || finished_)
        return;
    if (byPerson && !options_.unattended) {
        InstallRunnerNewPass(runner_);
        // A page that reported a failure but leads on (back to a value to
        // change) is settled by the phase that follows it.
        if (result_ == kExitFailed && *runner_.text(Text::NextPhase))
            result_ = -1;
    }
    // The unattended mode confirms every page as it stands, up to a page
    // that reports a failure: nobody is there to change what it asks for.
    const auto failedUnattended = [this] { return options_.unattended && result_ == kExitFailed; };
    do {
        autoClick_ = autoClick_ == 1 ? 0 : autoClick_;
        onePress();
    } while ((autoClick_ == 1 || options_.unattended) && !finished_ && !closeAsked_ && counter_ >= 0 &&
             !runner_.stopRequested() && !failedUnattended());
    if (runner_.stopRequested()) {
        runCancelPhase();
        return;
    }
    if (C00_ApplicationTerminateFlag(-1) && result_ < 0)
        result_ = kExitFailed;
    if (closeAsked_ || counter_ < 0 || C00_ApplicationTerminateFlag(-1) || failedUnattended()) {
        close();
        return;
    }
    // The page this press ended on; once the installation has begun to
    // change the computer there is no way back.
    if (runner_.progress() > 0)
        pages_.clear();
    else if (pages_.empty() || pages_.back().step != shown_.step || pages_.back().phase != shown_.phase)
        pages_.push_back(shown_);
    updateButtons();
}

void TSetupForm::goBack()
{
    if (pressing_ || finished_ || asking_ || pages_.size() < 2)
        return;
    pages_.pop_back();
    const Page page = pages_.back();
    pages_.pop_back();
    // What the page left showed goes; a failure it reported is open again.
    panels_.hideAll();
    Memo1->hide();
    PnlPcWarn->hide();
    RGrpLanguage->hide();
    if (result_ == kExitFailed)
        result_ = -1;
    // OK as the page had it when it was first shown; a phase of the script
    // that runs again disables and enables it itself.
    BtnOk->setEnabled(true);
    if (page.step == kLanguageStep) {
        // The first page as the window opened it.
        counter_ = 0;
        scriptButtonText_[0] = scriptButtonText_[1] = false;
        applyOwnTexts();
        runPhase("Create");
        runPhase("LangChange");
    } else {
        counter_ = page.step;
        if (page.step > kFirstPhaseStep)
            backPhase_ = page.phase;
    }
    pressOk(false);
}

void TSetupForm::updateButtons()
{
    const bool last = counter_ < 0 || (result_ >= 0 && !*runner_.text(Text::NextPhase));
    BtnBack->setVisible(!last && pages_.size() >= 2);
    BtnBack->setEnabled(true);
    // One button ends a last page: OK, which the script names for it.
    if (last && !BtnOk->isHidden())
        BtnKonec->hide();
    orderTabs();
}

// Tab goes through what the page shows from top to bottom, left to right in
// a row: the script's panels, the language items, then the buttons.
void TSetupForm::orderTabs()
{
    const auto inCompound = [this](QWidget *widget) {
        for (QWidget *up = widget->parentWidget(); up && up != this; up = up->parentWidget())
            if (qobject_cast<QAbstractScrollArea *>(up) || qobject_cast<QComboBox *>(up) ||
                qobject_cast<QAbstractSpinBox *>(up))
                return true;
        return false;
    };
    std::vector<QWidget *> chain;
    for (QWidget *widget : findChildren<QWidget *>())
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(this) && !inCompound(widget))
            chain.push_back(widget);
    std::stable_sort(chain.begin(), chain.end(), [this](QWidget *a, QWidget *b) {
        const QPoint pa = a->mapTo(this, QPoint(0, 0)), pb = b->mapTo(this, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void TSetupForm::onePress()
{
    if (C00_ApplicationTerminateFlag(-1))
        return;
    ++pressing_;
    if (!startLogged_) {
        startLogged_ = true;
        logActivity(std::string("LANGUAGE: [") + letter_ + "]");
        logActivity((options_.uninstall ? "UNINSTALL: " : "INSTALL: ") + std::string(C07_Tx(100)));
    }
    // Each fixed step either ends the press (the user has something to
    // read or choose) or goes on with the next one.
    int32_t step = counter_;
    if (step == 0 && options_.uninstall) {
        BtnOk->show();
        BtnOk->setEnabled(true);
        BtnKonec->show();
        BtnKonec->setEnabled(true);
        BtnOk->setFocus();
        QString product = fromLibrary(runner_.text(Text::AppFullName));
        if (product.isEmpty())
            product = fromLibrary(C07_Tx(100));
        if (options_.unattended || ask(OwnTextOf(kRemoveProduct).arg(product), true)) {
            counter_ = kUninstallStep;
            runFirstPhase("UninstallControls");
        } else {
            result_ = kExitCancelled;
            counter_ = kEndStep;
        }
        step = -1;
    }
    if (step == 0)
        step = stepStart() ? kLanguageStep : -1;
    if (step == kLanguageStep || step == kReadMeStep)
        step = stepReadMe() ? kRequirementsStep : -1;
    if (step == kRequirementsStep)
        step = stepRequirements() ? kFirstPhaseStep : -1;
    if (step == kFirstPhaseStep) {
        PnlPcWarn->hide();
        counter_ = kFirstPhaseStep;
        shown_ = {kFirstPhaseStep, "InstallControls"};
        runFirstPhase("InstallControls");
    } else if (step > 0) {
        BtnOk->setEnabled(false);
        BtnBack->setEnabled(false);
        // The phase Back asks for (by name: a new pass), else the one the
        // last phase named.
        const bool back = !backPhase_.empty();
        const std::string phase = back ? backPhase_ : runner_.text(Text::NextPhase);
        backPhase_.clear();
        shown_ = {step, phase};
        // No next phase (the end), or one that came back (a failure): the
        // installation ends.
        const int32_t ran = InstallRunnerRun(runner_, back ? phase.c_str() : nullptr);
        LabelFile->clear();
        if (ran <= 0 && !runner_.stopRequested()) {
            counter_ = kEndStep;
            if (result_ < 0)
                result_ = ran == 0 ? kExitDone : kExitFailed;
        }
    }
    ++counter_;
    --pressing_;
}

// The first phase; without it (no script, or a script without the
// function) the window has nothing to do and closes.
void TSetupForm::runFirstPhase(const char *name)
{
    if (InstallRunnerRun(runner_, name) != 0)
        return;
    char line[120];
    std::snprintf(line, sizeof line, "The install script has no phase %s: the window closes", name);
    C16_ErrWatch(0, line, C16_LEVEL_SERIOUS, 0, 1, 1);
    counter_ = kEndStep;
    result_ = kExitFailed;
}

// Step 0 of an installation: OK shown; the language choice offered or the
// script's language taken. False when the press ends (the user chooses).
bool TSetupForm::stepStart()
{
    BtnOk->show();
    BtnOk->setFocus();
    if (runner_.integer(Int::MultiLanguageOnOff) != 0) {
        applyLanguage();
        RGrpLanguage->setTitle(fromLibrary(C00_StrSMezerami(C07_Tx(45), 3, ' ', ' ')));
        for (QAbstractButton *b : languageButtons->buttons()) {
            languageButtons->removeButton(b);
            delete b;
        }
        // The items start below the caption as this style draws it.
        const int top = RGrpLanguage->contentsRect().top();
        int index = 0;
        for (const std::string &item : SplitLines(C07_GetJazItemsStr())) {
            if (item.empty())
                continue;
            auto *radio = new QRadioButton(fromLibrary(item), RGrpLanguage);
            radio->setGeometry(12, top + 18 * index, 200, 18);
            languageButtons->addButton(radio, index);
            radio->installEventFilter(this);
            if (item.size() > 1 && item[1] == letter_)
                radio->setChecked(true);
            ++index;
        }
        RGrpLanguage->resize(224, std::max(18 * index + 16, top + 18 * index + 4));
        RGrpLanguage->move((PnlSet->width() - RGrpLanguage->width()) / 2,
                           (PnlSet->height() - RGrpLanguage->height()) / 2);
        RGrpLanguage->setVisible(languageChoice_);
        if (languageChoice_) {
            if (QAbstractButton *current = languageButtons->checkedButton())
                current->setFocus();
            counter_ = kLanguageStep;
            shown_ = {kLanguageStep, ""};
            return false;
        }
    } else {
        if (!options_.language)
            letter_ = static_cast<char>(runner_.integer(Int::SingleLanguage));
        applyLanguage();
        RGrpLanguage->hide();
    }
    BtnOk->setEnabled(true);
    return true;
}

// Steps 10 and 11: the language is chosen; the read-me of the current
// language, when there is one. False when it is shown (the press ends).
bool TSetupForm::stepReadMe()
{
    RGrpLanguage->hide();
    BtnOk->setEnabled(true);
    char name[32];
    std::snprintf(name, sizeof name, "readme_%c.txt", letter_);
    QFile file(fromLibraryName(C04_FileNameInApplicationPath(name)));
    if (file.open(QIODevice::ReadOnly)) {
        // Read-me texts are 8-bit text in the library's code page; bytes that
        // the code page does not hold show as replacement characters.
        Memo1->setPlainText(fromLibrary(file.readAll().toStdString()));
        Memo1->show();
        Memo1->setEnabled(true);
        Memo1->setFocus();
        counter_ = kReadMeStep;
        shown_ = {kReadMeStep, ""};
        return false;
    }
    return true;
}

// Step 12: the computer against the product's requirements. False when the
// requirements panel is shown (a shortfall, or "/test").
bool TSetupForm::stepRequirements()
{
    Memo1->hide();
    rebuildProductList();
    RGrpLanguage->hide();
    if (C07_Tx(109)[0] == '#' || C07_Tx(111)[0] == '#')
        return true;
    std::string dfx = std::string("program/") + runner_.text(Text::AppShortName) + ".dfx";
    PcCheck check = CheckComputer(ReadPcRequirements(C04_FileNameInApplicationPath(dfx.c_str())));
    if (!check.shortfall && !options_.test)
        return true;
    LblPcWarn->setText(fromLibrary(check.shortfall ? std::string(C07_Tx(110))
                                                   : std::string(C07_Tx(109)) + " - " + C07_Tx(108)));
    LblPcWp0->setText(fromLibrary(CriteriaText()));
    LblPcWp2->setText(fromLibrary(RequiredText(check.required)));
    LblPcWp1->setText(fromLibrary(MeasuredText(check)));
    PnlPcWarn->setGeometry(Memo1->geometry());
    PnlPcWarn->show();
    counter_ = kRequirementsStep;
    shown_ = {kRequirementsStep, ""};
    C16_ErrWatch(0, check.shortfall ? "The computer falls short of the product's requirements"
                                    : "Computer requirements shown (test mode)",
                 C16_LEVEL_INFO, 0, 1, 1);
    return false;
}

}  // namespace tavro::setup::window
