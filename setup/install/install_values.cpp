/*
 * Holds the installer's integer and text values and binds each one, under its script name, to a
 * variable of a Script. The name tables map each enum value to its name by index, so their order
 * must match the enums. define() clears and seeds the values, then defines every integer and every
 * text, passing each text's buffer with its capacity.
 */
#include "install/install_values.h"

#include "script/script.h"

#include "tool/system.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c04_paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavro::setup {

namespace {

// Indexed by Int. The static_assert below catches a count mismatch, but not a reordering.
constexpr const char *kIntNames[] = {
    "Int_RET",    "Int_00",    "Int_01",    "Int_02",    "Int_03",
    "Int_04",     "Int_05",    "Int_06",    "Int_07",    "Int_08",
    "Int_09",     "Int_10",    "Int_MultiLanguageOnOff", "Int_SingleLanguage", "Int_Variant",
    "Int_ProductNr", "Int_P1", "Int_P2",    "Int_P3",    "Int_P4",
    "Int_RestartMode"};
static_assert(std::size(kIntNames) == static_cast<size_t>(Int::Count));

constexpr const char *kTextNames[] = {
    "Str_RET", "Str_NEXT_PHASE", "Str_00", "Str_01", "Str_02", "Str_03", "Str_04", "Str_05", "Str_06",
    "Str_07", "Str_08", "Str_09", "Str_10", "Str_P0", "Str_AppCompany", "Str_AppShortName",
    "Str_AppFullName", "Str_UserName", "Str_WorkplaceName", "Str_WinLogUserName", "Str_ComputerName",
    "Str_VistaVirtStore", "Str_ExePath", "Str_ExeBakPath", "Str_DataPath", "Str_KartexExePath",
    "Str_SharedPath", "Str_ServicePath", "Str_GlobalLogsPath", "Str_UserLogsPath",
    "Str_GlobalDfxTemplatePath", "Str_UserDfxPath", "Str_GlobalIniTemplatePath", "Str_UserIniPath",
    "Str_UserHwIniPath", "Str_UserTemporaryPath", "Str_InstallFromPath", "Str_FoldSharingFile",
    "Str_IniFile", "Str_IniFileOld", "Str_DfxFile", "Str_DfxFileOld", "Str_QdbIniFile",
    "Str_QdbIniFileOld", "Str_QdbDfxFile", "Str_QdbDfxFileOld", "Str_Parameters"};
static_assert(std::size(kTextNames) == static_cast<size_t>(Text::Count));

// Writes at most capacity characters plus the terminator, cutting off longer sources; a null
// source gives an empty text. Each row of texts_ holds kLongText + 1 bytes, so any capacity up to
// kLongText fits.
void copyText(char *dst, const char *src, int32_t capacity)
{
    std::snprintf(dst, static_cast<size_t>(capacity) + 1, "%s", src ? src : "");
}

}  // namespace

const char *InstallValues::name(Int which) { return kIntNames[static_cast<int32_t>(which)]; }
const char *InstallValues::name(Text which) { return kTextNames[static_cast<int32_t>(which)]; }

int32_t InstallValues::capacity(Text which)
{
    // The folder and file values, VistaVirtStore through QdbDfxFileOld, get kPathText: ExePath has
    // 260, Parameters has 1005.
    return which >= Text::VistaVirtStore && which <= Text::QdbDfxFileOld ? kPathText : kLongText;
}

void InstallValues::define(Script &script)
{
    // Clearing first means a repeated define() starts from empty values, not from what an earlier
    // script left.
    std::memset(ints_, 0, sizeof ints_);
    std::memset(texts_, 0, sizeof texts_);
    integer(Int::SingleLanguage) = '?';
    integer(Int::Variant) = 'U';
    const char *phase = C00_GetCmdLineParam("/$i:", 3);
    // A missing "/$i:" parameter, or one without leading digits, gives phase 0.
    integer(Int::RestartMode) = phase ? std::atoi(phase) : 0;
    copyText(text(Text::WinLogUserName), platform::loginName().c_str(), kLongText);
    copyText(text(Text::ComputerName), platform::computerName().c_str(), kLongText);
    copyText(text(Text::KartexExePath), C04_PS_GetKartexFolder('H', nullptr), kPathText);
    copyText(text(Text::InstallFromPath), C04_GetApplicationPath(), kPathText);

    for (int32_t i = 0; i < static_cast<int32_t>(Int::Count); ++i) {
        Int which = static_cast<Int>(i);
        script.defineInt(name(which), &integer(which), false, 0);
    }
    for (int32_t i = 0; i < static_cast<int32_t>(Text::Count); ++i) {
        Text which = static_cast<Text>(i);
        script.defineStr(name(which), text(which), capacity(which), nullptr);
    }
}

}  // namespace tavro::setup
