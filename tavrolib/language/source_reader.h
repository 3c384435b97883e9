// Reading a multi-language source file into a text table (C07_TxLoadDecode2).
#pragma once

#include "language/lng_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::language {

// Source files beyond this size are read only up to it.
inline constexpr std::size_t kMaxSourceBytes = 64u << 20;

// What a reading found: the characters the texts need in a store and the
// record count (the last number read + 1).
struct SourceCount {
    int64_t length = 0;
    int32_t recordCount = 0;
};

// The first `max` bytes of `file` decoded with the file's key (zero bytes
// stay zero with `keepZeros`); nothing when the file cannot be opened.
std::optional<std::string> readDecoded(const std::string &file, std::size_t max, bool keepZeros);

// The language files a reading needs, each read at its first need, so that
// the readings of one loading share them.
class LanguageFileCache {
public:
    LanguageFileCache() = default;
    LanguageFileCache(const LanguageFileCache &) = delete;
    LanguageFileCache &operator=(const LanguageFileCache &) = delete;

    // The file of the current language; null when there is none.
    const LngFile *current();

    // The language files' lines of the language list ("[X] name").
    const std::vector<std::string> &listLines();

private:
    bool lookedForCurrent_ = false;
    std::optional<LngFile> current_;
    std::optional<std::vector<std::string>> listLines_;
};

// Reads the decoded source text `text` into table `index` (0 to 9). The
// table's store and slots are emptied first (for table 0 the language list
// too); a table without a store is only counted. For table 0 the texts of
// the current language file are laid over the table's afterwards.
SourceCount readSourceText(std::string_view text, int32_t index);

// As above, with the language files read once for all readings given `files`.
SourceCount readSourceText(std::string_view text, int32_t index, LanguageFileCache &files);

// The decoded source `file` for table `index`. Nothing when the file cannot
// be opened: the table is emptied as a reading would, and a message box
// "??? - " + file tells the user.
std::optional<std::string> decodedSource(const std::string &file, int32_t index);

// Reads `file` into table `index` as readSourceText does; nothing as with
// decodedSource.
std::optional<SourceCount> readSourceFile(const std::string &file, int32_t index);

}  // namespace tavro::language
