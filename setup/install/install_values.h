// The installer's own values that the install variables are bound to: 21
// integers and 47 texts, in the order the variables are defined. A script
// changes the installer's behaviour by setting them, and the runner reads
// them without a look-up by name.
#pragma once

#include <cstdint>

namespace tavro::setup {

class Script;

enum class Int : int32_t {
    Ret,
    I00,  // Int_00 .. Int_10: I00 + n
    MultiLanguageOnOff = I00 + 11,
    SingleLanguage,
    Variant,
    ProductNr,
    P1,  // Int_P1 .. Int_P4
    RestartMode = P1 + 4,
    Count
};

enum class Text : int32_t {
    Ret,
    NextPhase,
    S00,  // Str_00 .. Str_10: S00 + n
    P0 = S00 + 11,
    AppCompany,
    AppShortName,
    AppFullName,
    UserName,
    WorkplaceName,
    WinLogUserName,
    ComputerName,
    VistaVirtStore,
    ExePath,
    ExeBakPath,
    DataPath,
    KartexExePath,
    SharedPath,  // the path system's kinds 2 .. 11: SharedPath + kind - 2
    ServicePath,
    GlobalLogsPath,
    UserLogsPath,
    GlobalDfxTemplatePath,
    UserDfxPath,
    GlobalIniTemplatePath,
    UserIniPath,
    UserHwIniPath,
    UserTemporaryPath,
    InstallFromPath,
    FoldSharingFile,
    IniFile,
    IniFileOld,
    DfxFile,
    DfxFileOld,
    QdbIniFile,
    QdbIniFileOld,
    QdbDfxFile,
    QdbDfxFileOld,
    Parameters,
    Count
};

constexpr Int operator+(Int base, int32_t n) { return static_cast<Int>(static_cast<int32_t>(base) + n); }
constexpr Text operator+(Text base, int32_t n) { return static_cast<Text>(static_cast<int32_t>(base) + n); }

class InstallValues {
public:
    static constexpr int32_t kLongText = 1005;
    static constexpr int32_t kPathText = 260;

    int32_t &integer(Int which) { return ints_[static_cast<int32_t>(which)]; }
    char *text(Text which) { return texts_[static_cast<int32_t>(which)]; }
    static const char *name(Int which);
    static const char *name(Text which);
    // 1,005 characters, or 260 for the folder and file variables.
    static int32_t capacity(Text which);

    // Empties every value, then sets the initial ones (restart phase from
    // "/$i:", logon and computer names, the database program's folder, the
    // installation source) and defines the variables in `script`, bound to
    // these values, in their order.
    void define(Script &script);

private:
    int32_t ints_[static_cast<int32_t>(Int::Count)] = {};
    char texts_[static_cast<int32_t>(Text::Count)][kLongText + 1] = {};
};

}  // namespace tavro::setup
