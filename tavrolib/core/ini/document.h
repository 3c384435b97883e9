// The text of one INI file: sections in square brackets holding "key=value"
// lines. Section and key names compare ignoring letter case (the library's
// code page); of repeated sections and keys the first one counts. Lines that
// are neither (comments beginning with ';', blank lines, broken lines such
// as a section header without its closing bracket) are kept as they are but
// hold no value; keys before the first section belong to no section.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavro::ini {

class Document {
public:
    // Lines may end with CR LF, LF or CR.
    static Document parse(std::string_view text);

    // The whole file, every line ended by CR LF.
    std::string text() const;

    // The value of `key` in `section` as the file holds it (blanks around it
    // removed, quotes kept); null when there is none.
    const std::string *find(std::string_view section, std::string_view key) const;

    // Sets `key` of `section`, adding the key after the section's last key
    // or the section at the end of the file. The caller checks canStore first.
    void set(std::string_view section, std::string_view key, std::string_view value);

    // Every value, section by section in file order (first occurrences only).
    void forEach(const std::function<void(const std::string &section, const std::string &key,
                                          const std::string &value)> &visit) const;

private:
    struct Line {
        std::string text;  // as in the file, without its line end
        std::string key;   // key lines: the key; empty for other lines
        std::string value;
    };
    struct Section {
        bool hasHeader = false;  // false only for the lines before the first section
        std::string header;      // the header line as in the file
        std::string name;
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> keys;  // folded key -> first line
        void indexKeys();
    };

    const Section *findSection(std::string_view name) const;
    void addSection(Section section);

    std::vector<Section> sections_{Section{}};
    std::unordered_map<std::string, std::size_t> index_;  // folded name -> first section
};

// Whether `section`, `key` and `value` can be written so that they read back
// the same: no line breaks anywhere, a non-empty key without '=' that does
// not begin with '[' or ';', a section name without ']'.
bool canStore(std::string_view section, std::string_view key, std::string_view value);

// A value as a program reads it: one pair of enclosing double or single
// quotes removed.
std::string_view unquoted(std::string_view raw);

}  // namespace tavro::ini
