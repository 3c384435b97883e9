// Setup's own texts: what the window itself says (its caption and buttons,
// its questions, the port settings, the help's messages), in setup's own
// text table "setup_window.mls". A product's texts (its pages, the language
// group's title, the requirements) stay in table 0, which is read from the
// installation medium's setup.mls; setup's own table is table 1, so that the
// two never mix and any product's medium gets setup's own texts.
#pragma once

#include <QString>

#include <string>

namespace tavro::setup::window {

// The name of setup's own files: the table setup_window.mls and the help
// files setup_window_C.html, setup_window_E.html.
inline constexpr const char *kOwnName = "setup_window";
inline constexpr int kOwnTable = 1;

// The numbers of the texts.
enum OwnText : int {
    kCaption = 10, kOkButton = 11, kEndButton = 12, kChooseFolder = 13, kBackButton = 14, kUninstallCaption = 15,
    kYes = 20, kNo = 21, kStopInstall = 22, kStopUninstall = 23, kRemoveProduct = 24,
    kPortColumns = 30,  // 30 to 34
    kRefresh = 35, kDeviceManager = 36, kPortReady = 37, kPortUsed = 38, kPortNone = 39,
    kSerialFact = 40, kDeviceFact = 41, kKeyFact = 42,
    kWindowFailed = 50,
    kHelpNotShown = 60, kHelpFileIs = 61, kNoHelpFile = 62,
};

// Where setup's own table is: in the application folder (where setup runs
// from, the installation medium), else beside the running program (a copy
// elsewhere), else in the installed data folder (share/tavro/setup/); empty
// when none of them has it.
std::string OwnTextsFile();

// Loads setup's own table in the library's current language; false when it
// is nowhere (its texts are then the library's placeholders).
bool LoadOwnTexts();

// Text `number` of setup's own table.
QString OwnTextOf(int number);

}  // namespace tavro::setup::window
