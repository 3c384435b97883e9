/*
 * Reads a decoded multi-language source into a text table: readSourceText empties the table, runs
 * forEachLine and feeds each line to a SourceReader, whose finish sets the record count and, for
 * table 0, publishes the language list and lays the current language file over the texts.
 * LanguageFileCache opens the current language file and lists the program's language files at most
 * once per cache, so all calls of one reading share them. Texts are stored only when the table is
 * allocated, but their lengths are summed either way.
 */
#include "language/source_reader.h"

#include "core/frame/hooks.h"
#include "language/files.h"
#include "language/state.h"
#include "language/lng_file.h"
#include "language/mls_format.h"
#include "language/text_tables.h"
#include "platform/binary_file.h"
#include "platform/files.h"
#include "platform/local_path.h"

#include <algorithm>

namespace tavro::language {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The texts of the current language file over those of table 0.
void layLanguageFileOver(TextTable &table, LanguageFileCache &files)
{
    LanguageState &state = languageState();
    state.overrides.empty();
    const LngFile *file = files.current();
    if (!file)
        return;
    // The override store is made once with room for kMaxOverrides and then reused; if it cannot be
    // made, table 0 keeps its source texts.
    if (!state.overrides.made() && !state.overrides.make(kMaxOverrides))
        return;
    int64_t end = table.end();
    // Starts at 2 because number 1 is a language list line and is never a text; only numbers that
    // have slots in the table are tried.
    for (int32_t number = 2; number < end; ++number)
        if (std::optional<std::string_view> text = file->text(number, state.variant))
            table.put(number, *text, state.overrides);
}

// Takes the lines of one reading in file order.
class SourceReader {
public:
    SourceReader(TextTable &table, bool programTable, LanguageFileCache &files)
        : table_(table), programTable_(programTable), state_(languageState()), files_(files)
    {
    }

    void line(const mls::Line &line)
    {
        if (line.number < 1)
            return;
        if (!started_) {
            started_ = true;
            const LngFile *file = files_.current();
            // The credit line is read at the first numbered line, so a source with no lines leaves
            // the previous credit in place.
            state_.credit = file ? file->value("LngInfo", "MyCopyright", kMaxCredit).value_or("") : "";
        }
        lastNumber_ = line.number;
        if (line.number == 1) {
            addToList(line.text);
            return;
        }
        if (!reading_)
            chooseReadingLanguage();
        if (!state_.categories.empty() && state_.categories.find(line.category) == std::string::npos)
            return;
        // A line in the reading language or marked '+' records its number; an '@' line is a
        // fallback that is skipped only when the last own line had the same number. Example:
        // reading C, the sequence 00005C then 00005@ stores only the C text, while an '@' line
        // placed before its own line is stored too.
        if (line.language == reading_ || line.language == '+')
            lastOwn_ = line.number;
        else if (line.language != '@' || lastOwn_ == line.number)
            return;
        // Lines in the export marker's category store exportText in place of their own text.
        store(line.number, line.category == state_.exportMarker ? std::string_view(state_.exportText) : line.text);
    }

    SourceCount finish()
    {
        // The count comes from the last line in file order, not from the highest number.
        table_.recordCount = lastNumber_ + 1;
        if (programTable_) {
            // The trailing CR LF is dropped before the list is published.
            if (list_.ends_with(kLineEnd))
                list_.resize(list_.size() - kLineEnd.size());
            state_.languageList = list_;
            if (table_.allocated)
                layLanguageFileOver(table_, files_);
        }
        return {length_, table_.recordCount};
    }

private:
    // At the first text: the language files complete the language list, and
    // a list that lacks the current language has the texts read in English.
    void chooseReadingLanguage()
    {
        // Lines from language files are added only for languages the list lacks, matched by their
        // first three characters, for example "[C]".
        if (programTable_ && state_.scanLanguageFiles)
            for (const std::string &line : files_.listLines())
                if (!listHasLineBeginning(std::string_view(line).substr(0, 3)))
                    addToList(line);
        reading_ = state_.letter;
        const char own[] = {'[', state_.letter, ']', '\0'};
        // A nonempty list without "[X]" for the current letter X makes English the reading
        // language; an empty list keeps the current letter.
        if (!list_.empty() && list_.find(own) == std::string::npos)
            reading_ = 'E';
    }

    bool listHasLineBeginning(std::string_view start) const
    {
        std::string_view rest = list_;
        while (!rest.empty()) {
            if (rest.starts_with(start))
                return true;
            std::size_t end = rest.find(kLineEnd);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + kLineEnd.size());
        }
        return false;
    }

    void addToList(std::string_view line)
    {
        // A line that would exceed kMaxLanguageList is dropped whole, not cut.
        if (list_.size() + line.size() + kLineEnd.size() <= kMaxLanguageList)
            list_.append(line).append(kLineEnd);
    }

    void store(int32_t number, std::string_view text)
    {
        // Each text counts its length plus one, whether or not it is stored.
        length_ += static_cast<int64_t>(text.size()) + 1;
        if (table_.allocated)
            table_.put(number, text, table_.store);
    }

    TextTable &table_;
    bool programTable_;
    LanguageState &state_;
    LanguageFileCache &files_;
    std::string list_;
    char reading_ = 0;
    bool started_ = false;
    int32_t lastNumber_ = 0;
    int32_t lastOwn_ = 0;
    int64_t length_ = 0;
};

// A reading begins with an empty table (and for table 0 an empty language
// list).
void emptyForReading(TextTable &table, int32_t index)
{
    table.empty();
    if (index == 0)
        languageState().languageList.clear();
}

}  // namespace

const LngFile *LanguageFileCache::current()
{
    // The file is looked for once per cache, so a missing file is not looked for again.
    if (!lookedForCurrent_) {
        lookedForCurrent_ = true;
        std::string path = languageFilePath(languageState().letter);
        if (!path.empty() && platform::fileExists(path))
            current_.emplace(path);
    }
    return current_ ? &*current_ : nullptr;
}

const std::vector<std::string> &LanguageFileCache::listLines()
{
    // The list is built once per cache; files without a nonempty ItemText are left out.
    if (!listLines_) {
        listLines_.emplace();
        const std::string &folder = languageFileFolder();
        for (const std::string &name : languageFilesIn(folder, programName()))
            if (auto item = LngFile(folder + name).value("LngMenu", "ItemText"); item && !item->empty())
                listLines_->push_back(*item);
    }
    return *listLines_;
}

std::optional<std::string> readDecoded(const std::string &file, std::size_t max, bool keepZeros)
{
    platform::BinaryFile source(platform::localFilePath(file));
    if (!source.isOpen())
        return std::nullopt;
    // Reads from offset 0 at most max bytes, or the whole file if it is shorter.
    std::vector<uint8_t> bytes = source.bytes(0, static_cast<std::size_t>(std::min<uint64_t>(source.size(), max)));
    std::string text(bytes.begin(), bytes.end());
    mls::decode(text, keepZeros);
    return text;
}

SourceCount readSourceText(std::string_view text, int32_t index, LanguageFileCache &files)
{
    TextTable &table = *textTable(index);
    emptyForReading(table, index);
    // Only table 0 builds the language list and takes the language file's texts.
    SourceReader reader(table, index == 0, files);
    mls::forEachLine(text, {table.headerLength, languageState().variant},
                     [&](const mls::Line &line) { reader.line(line); });
    return reader.finish();
}

SourceCount readSourceText(std::string_view text, int32_t index)
{
    // A fresh cache for each call, so the language files are looked up again for every reading.
    LanguageFileCache files;
    return readSourceText(text, index, files);
}

std::optional<std::string> decodedSource(const std::string &file, int32_t index)
{
    std::optional<std::string> text = readDecoded(file, kMaxSourceBytes, false);
    // On a read failure the table is still emptied, so no old texts remain, and an error box names
    // the file.
    if (!text) {
        emptyForReading(*textTable(index), index);
        hooks::showErrorBox("??? - " + file);
    }
    return text;
}

std::optional<SourceCount> readSourceFile(const std::string &file, int32_t index)
{
    std::optional<std::string> text = decodedSource(file, index);
    if (!text)
        return std::nullopt;
    return readSourceText(*text, index);
}

}  // namespace tavro::language
