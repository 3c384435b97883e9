// Shortcuts as freedesktop desktop entries.
//
// The entry is an application entry whose Exec line starts the target with
// its arguments. Exec quoting cannot carry every text back unchanged (field
// codes, the suite's own command-line rules), so the texts as the caller gave
// them are kept in keys of our own as well; entries written by others are
// read through their Exec line. Values are UTF-8, as the format requires.
#include "workplace/shell/shortcut_texts.h"

#include "platform/local_path.h"
#include "platform/system_text.h"
#include "workplace/appcontrol/command_words.h"

#include <cstdlib>
#include <vector>

namespace tavro::shell {

namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";
constexpr std::string_view kTargetKey = "X-Tavro-Target";
constexpr std::string_view kArgumentsKey = "X-Tavro-Arguments";
constexpr std::string_view kWorkingFolderKey = "X-Tavro-Working-Folder";
constexpr std::string_view kIconFileKey = "X-Tavro-Icon-File";
constexpr std::string_view kIconIndexKey = "X-Tavro-Icon-Index";

// A value as a desktop entry writes it: no line breaks, no leading blank.
std::string escapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case ' ': out += i == 0 ? "\\s" : " "; break;
        default: out += c;
        }
    }
    return out;
}

std::string unescapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += value[i];
        }
    }
    return out;
}

// One word of an Exec line, quoted; '%' doubled as the line's own escape.
std::string execWord(std::string_view word)
{
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + '"';
}

// The words of an Exec line; field codes (%f, %U, ...) are dropped.
std::vector<std::string> execWords(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < line.size())
                word += line[++i];
            else
                word += c;
        } else if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '%' && i + 1 < line.size()) {
            if (line[++i] == '%')
                word += '%';
        } else {
            word += c;
        }
        inWord = true;
    }
    if (inWord)
        words.push_back(std::move(word));
    std::erase_if(words, [](const std::string &w) { return w.empty(); });
    return words;
}

void addLine(std::string &out, std::string_view key, std::string_view value)
{
    out.append(key).append("=").append(escapeValue(platform::toSystem(value))).append("\n");
}

}  // namespace

std::string writeDesktopEntry(std::string_view name, const ShortcutTexts &texts, std::string_view icon)
{
    std::string exec = execWord(platform::localFilePath(texts.target));
    for (const std::string &word : workplace::commandWords(texts.arguments))
        exec += ' ' + execWord(word);

    std::string out(kGroup);
    out += "\nType=Application\nVersion=1.0\n";
    addLine(out, "Name", name);
    if (!texts.description.empty())
        addLine(out, "Comment", texts.description);
    addLine(out, "Exec", exec);
    // Desktops take only an absolute working folder; one they cannot use is
    // kept in our own key alone.
    const std::string folder = platform::localFilePath(texts.workingFolder);
    if (folder.starts_with('/'))
        addLine(out, "Path", folder);
    addLine(out, "Icon", icon);
    addLine(out, kTargetKey, texts.target);
    if (!texts.arguments.empty())
        addLine(out, kArgumentsKey, texts.arguments);
    if (!texts.workingFolder.empty() && (folder != texts.workingFolder || !folder.starts_with('/')))
        addLine(out, kWorkingFolderKey, texts.workingFolder);
    if (!texts.iconFile.empty())
        addLine(out, kIconFileKey, texts.iconFile);
    if (texts.iconIndex != 0)
        addLine(out, kIconIndexKey, std::to_string(texts.iconIndex));
    return out;
}

std::optional<ShortcutTexts> readDesktopEntry(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    bool inGroup = false, sawGroup = false;
    std::optional<std::string> exec, target, arguments, path, workingFolder, comment, icon, iconFile, iconIndex;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            inGroup = line == kGroup && !sawGroup;
            sawGroup = sawGroup || inGroup;
            continue;
        }
        std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos)
            continue;
        std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
        while (key.ends_with(' '))
            key.remove_suffix(1);
        while (value.starts_with(' '))
            value.remove_prefix(1);
        // The first line of a key counts; localised keys (Name[cs]) are not read.
        auto take = [&](std::optional<std::string> &slot) {
            if (!slot)
                slot = platform::fromSystem(unescapeValue(value));
        };
        if (key == "Exec") {
            if (!exec)
                exec = unescapeValue(value);
        } else if (key == kTargetKey) take(target);
        else if (key == kArgumentsKey) take(arguments);
        else if (key == "Path") take(path);
        else if (key == kWorkingFolderKey) take(workingFolder);
        else if (key == "Comment") take(comment);
        else if (key == "Icon") take(icon);
        else if (key == kIconFileKey) take(iconFile);
        else if (key == kIconIndexKey) take(iconIndex);
    }
    if (!exec)
        return std::nullopt;

    ShortcutTexts texts;
    std::vector<std::string> words = execWords(*exec);
    if (target) {
        texts.target = *target;
    } else if (!words.empty()) {
        texts.target = platform::fromSystem(words.front());
    }
    if (arguments) {
        texts.arguments = *arguments;
    } else {
        for (std::size_t i = 1; i < words.size(); ++i) {
            std::string word = platform::fromSystem(words[i]);
            if (!texts.arguments.empty())
                texts.arguments += ' ';
            texts.arguments += word.find_first_of(" \t") == std::string::npos ? word : '"' + word + '"';
        }
    }
    texts.workingFolder = workingFolder ? *workingFolder : path.value_or("");
    texts.description = comment.value_or("");
    // The icon file of an entry of ours is the one it was given; the Icon
    // key may hold one chosen for it.
    texts.iconFile = iconFile ? *iconFile : target ? std::string() : icon.value_or("");
    if (iconIndex && iconIndex->size() < 10 && !iconIndex->empty() &&
        iconIndex->find_first_not_of("-0123456789") == std::string::npos)
        texts.iconIndex = std::atoi(iconIndex->c_str());
    return texts;
}

}  // namespace tavro::shell
