/*
 * Converts a multi-language source file into one language file per entry of its language list.
 * ConversionParameter finds which of the four command-line forms was given. ConvertLanguageFile
 * derives the flags from that name and loads the source once to read the language list. For each
 * language it then loads the variants through loadVariant and builds the file text with
 * languageFile and line. Each load changes the library's current language and variant, so the text
 * count used by languageFile comes from the last variant loaded.
 */
#include "window/language_conversion.h"

#include "window/comma_text.h"

#include "tool/language.h"
#include "tool/files.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c16_errors.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace tavro::setup::window {

namespace {

constexpr const char *kExcluded = "-item-exclude-";
constexpr const char *kParameters[] = {"/mtol:", "/mtol@:", "/mtolex:", "/mtolex@:"};

// Selects the language and variant, then copies every text from index 0 to count-1 into strings
// that outlive the next load.
std::vector<std::string> loadVariant(char letter, char variant, const std::string &source)
{
    C07_SetJazyk(letter, 0);
    C07_TxInitEx2(variant, 0, nullptr, 0, 0, source.c_str(), 0, 0);
    std::vector<std::string> texts;
    const int32_t count = C07_GetMaxIndex(0);
    for (int32_t i = 0; i < count; ++i)
        texts.emplace_back(C07_Tx2(i, 0, 0));
    return texts;
}

void line(std::string &out, char kind, int32_t number, const std::string &text)
{
    if (text.empty())
        return;
    char head[16];
    // E.g. kind 'x', number 42 and text "Hi" give "x00042=Hi\r\n".
    std::snprintf(head, sizeof head, "%c%05d=", kind, number);
    out += head + text + "\r\n";
}

std::string languageFile(const std::string &menuLine, char letter, const std::string &source, bool exportMode)
{
    std::vector<std::string> byVariant[4];
    const char variants[4] = {'@', 'H', 'V', 'E'};
    for (int v = 0; v < 4; ++v)
        byVariant[v] = loadVariant(letter, variants[v], source);
    const std::vector<std::string> &h = byVariant[1], &vv = byVariant[2], &e = byVariant[3];
    std::string out = "[LngMenu]\r\nItemText=" + menuLine + "\r\n\r\n[LngDictionary]\r\n";
    // Read after the 'E' variant is loaded. The loop below skips numbers 0 and count-1.
    const int32_t count = C07_GetMaxIndex(0);
    auto at = [](const std::vector<std::string> &texts, int32_t i) {
        return i < static_cast<int32_t>(texts.size()) ? texts[static_cast<std::size_t>(i)] : std::string();
    };
    for (int32_t i = 1; i < count - 1; ++i) {
        const std::string H = at(h, i), V = at(vv, i), E = at(e, i);
        // In export mode, a number whose H, V or E text is the excluded marker writes no line at
        // all.
        if (exportMode && (H == kExcluded || V == kExcluded || E == kExcluded))
            continue;
        if (H == V && H == E) {
            line(out, 'x', i, H);
        } else if (H == V) {
            line(out, 'x', i, H);
            line(out, 'E', i, E);
        } else if (H == E) {
            line(out, 'x', i, H);
            line(out, 'V', i, V);
        } else {
            line(out, 'H', i, H);
            line(out, 'E', i, E);
            line(out, 'V', i, V);
        }
    }
    return out;
}

}  // namespace

std::string ConversionParameter()
{
    for (const char *name : kParameters)
        if (C00_GetCmdLineParam(name, 3))
            return name;
    return {};
}

std::string ConvertLanguageFile(const std::string &parameter, const std::string &value)
{
    // "ex" appears only in the export forms; "@" decides whether language-file scanning stays on.
    const bool exportMode = parameter.find("ex") != std::string::npos;
    if (exportMode)
        C07_SetLngExpMode('-', kExcluded);
    if (parameter.find('@') == std::string::npos)
        language::setLanguageFileScan(false);
    // E.g. value "/p/app.lng" gives source "/p/app.mls". A missing source logs a serious error and
    // returns empty.
    std::filesystem::path source = std::filesystem::path(value).replace_extension(".mls");
    if (!platform::fileStatus(source.string()).isFile()) {
        C16_ErrWatch(0, ("Conversion: no source " + source.string()).c_str(), C16_LEVEL_SERIOUS, 0, 1, 1);
        return {};
    }
    C07_TxInit2(0, 0, source.c_str(), 0, 0);
    const std::string output = std::string(C11_GetSpecialFolders(C11_FOLDER_TEMPORARY)) + "_mtol/";
    platform::makeFolders(output);
    for (const std::string &menuLine : SplitLines(C07_GetJazItemsStr())) {
        // The language letter is the menu line's second char, so shorter lines are skipped.
        if (menuLine.size() < 2)
            continue;
        const char letter = menuLine[1];
        std::string text = languageFile(menuLine, letter, source.string(), exportMode);
        // E.g. source "app.mls" and letter 'D' give "app#D.lng" in the output folder.
        std::string name = output + source.stem().string() + "#" + letter + ".lng";
        platform::writeFile(name, text);
    }
    C00_ExploreFolder(output.c_str(), 1);
    char done[400];
    std::snprintf(done, sizeof done, "Conversion [%s] -> [lng]", source.filename().c_str());
    C16_ErrWatch(0, done, C16_LEVEL_ACTIVITY, 0, 1, 1);
    return output;
}

}  // namespace tavro::setup::window
