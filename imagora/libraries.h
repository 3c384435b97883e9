// The functions the viewer takes from lib_tavrolib.so and libscribo.so.
// Both libraries are loaded by file name from the program's own folder and
// every function is looked up before the first window exists; one missing
// name stops the program.
#pragma once

#include "scribo.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c00_windows.h"
#include "tavrolib/c01_zone.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c05_database.h"
#include "tavrolib/c06_records.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c15_ini.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/client.hpp"
#include "tavrolib/client_ini.hpp"
#include "tavrolib/tavro_text.h"
#include "tavrolib/tavro_windows.h"

#include <string>

namespace imagora {

// Besides the text functions every client binds (tavro::client::TextFunctions).
#define IMAGORA_TAVROLIB_FUNCTIONS(X)                                                                         \
    X(C16_ErrOpen) X(C16_ErrModeDialog) X(C16_ErrModeLogFileUnlim) X(C16_ErrModeLog2FilesLimit)              \
    X(C16_LogProgramInfo) X(C16_ErrWatch)                                                                     \
    X(C07_TxInit) X(C07_Tx) X(C07_SetJazyk) X(C07_GetJazyk) X(C07_GetJazItemsStr)              \
    X(C07_GetHelpFileName) X(C07_HelpCommand)                                                                \
    X(C04_PS_InitPathSystem) X(C04_PS_GetFolderFile) X(C04_GetUserName) X(C04_GetWorkplaceName)               \
    X(C01_SwitchToSharedNational) X(C01_GetOpeningAppHWnd) X(C01_SendAppWM)                                   \
    X(C05_RegisterToDatabase) X(C05_GetMsgs_DbShow)                                                           \
    X(C03_HlavickaOpen) X(C03_HlavickaClose) X(C03_GetHlavickaStatus) X(C03_GetHlavickaLen)                   \
    X(C03_HlavCopyToPole) X(C03_HlavCopyFromPole) X(C03_StrGetHlav) X(C03_StrPutHlav) X(C03_CGetHlav)          \
    X(C03_CPutHlav) X(C03_IGetHlav) X(C03_IPutHlav) X(C03_PutPacientJmenoRC) X(C03_GetHlavDataPlati)           \
    X(C06_ExtractFromDatabaseToBuffer) X(C06_SaveBufferToDataBase) X(C06_SavePiecesToDataBase)               \
    X(C00_GetCmdLineParam) X(C00_ApplicationIsRunning) X(C00_GetWindowsInfo) X(C00_SetWindowEliptic)          \
    X(Tavro_WindowAttachQt)

#define IMAGORA_SCRIBO_FUNCTIONS(X)                                                                           \
    X(OpenEditor) X(ShowEditor) X(HideEditor) X(CloseEditor) X(SetEditor) X(SetDimensions) X(SetControls)      \
    X(PropRect) X(SetLanguageItem) X(SetStatusBar) X(SendRtfToEditor) X(GetRtfFromEditor) X(RtfChanged)        \
    X(RtfLength) X(GetEditorOrder) X(PchToEnDe) X(PrintEditor) X(FocusEditor)

struct TavrolibFunctions {
    TAVRO_CLIENT_TABLE(IMAGORA_TAVROLIB_FUNCTIONS)
};

// The settings files of the viewer (tavrolib/client_ini.hpp).
using tavro::client::IniFunctions;

struct ScriboFunctions {
    TAVRO_CLIENT_TABLE(IMAGORA_SCRIBO_FUNCTIONS)
};

struct Api : tavro::client::TextFunctions, TavrolibFunctions, IniFunctions, ScriboFunctions {};

inline constexpr const char *kScriboFile = "libscribo.so";

// Loads both libraries from `folder` and fills `api`; the texts of the
// viewer convert through it from then on. On failure `missing` names the
// first library or function that is missing ("lib_tavrolib.so:
// C06_SaveBufferToDataBase") and the result is false.
bool bindApi(const std::string &folder, Api &api, std::string &missing);

}  // namespace imagora
