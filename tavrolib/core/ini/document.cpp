/*
 * Parses INI text into sections of lines that keep each line's original text, so untouched lines
 * are written back as they were, except that every line end becomes CR LF. Parsing fills sections_
 * in file order, with sections_[0] holding the lines before any header, and then builds each
 * section's key index. Lookups go through maps from upper-cased names to first occurrences: index_
 * for sections, and keys inside each section. set edits or inserts a line and rebuilds that
 * section's key index.
 */
#include "core/ini/document.h"

#include "core/text/ansi.h"

namespace tavro::ini {

namespace {

std::string_view trimmed(std::string_view s)
{
    // Only spaces and tabs count as blanks; an all-blank text gives an empty view.
    std::size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    std::size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// The next line of `text` from `pos`; `pos` moves behind its line end.
std::string_view nextLine(std::string_view text, std::size_t &pos)
{
    // CR LF counts as one line end but LF CR as two: "a\n\rb" yields "a", an empty line, then "b".
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos)
        end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size() && text[pos] == '\r')
        ++pos;
    if (pos < text.size() && text[pos] == '\n')
        ++pos;
    return line;
}

}  // namespace

void Document::Section::indexKeys()
{
    keys.clear();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].key.empty())
            keys.emplace(text::upper(lines[i].key), i);
}

Document Document::parse(std::string_view text)
{
    Document doc;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::string_view raw = nextLine(text, pos);
        std::string_view line = trimmed(raw);
        std::size_t close = line.find(']');
        // A trimmed line that starts with '[' and has a ']' anywhere is a header; the name is the
        // trimmed text up to the first ']', and anything after that survives only in the raw
        // header text.
        if (!line.empty() && line.front() == '[' && close != std::string_view::npos) {
            Section section;
            section.hasHeader = true;
            section.header = raw;
            section.name = trimmed(line.substr(1, close - 1));
            doc.addSection(std::move(section));
            continue;
        }
        Line entry{std::string(raw), {}, {}};
        std::size_t equals = line.find('=');
        // Key lines split at the first '=', so "Path = a=b" gives key "Path" and value "a=b"; a
        // line "=x" gets an empty key and so counts as no key.
        if (!line.empty() && line.front() != ';' && line.front() != '[' && equals != std::string_view::npos) {
            entry.key = trimmed(line.substr(0, equals));
            entry.value = trimmed(line.substr(equals + 1));
        }
        // sections_ starts with the headerless section, so back() exists even before the first
        // header.
        doc.sections_.back().lines.push_back(std::move(entry));
    }
    for (Section &section : doc.sections_)
        section.indexKeys();
    return doc;
}

std::string Document::text() const
{
    std::string out;
    for (const Section &section : sections_) {
        if (section.hasHeader)
            out.append(section.header).append("\r\n");
        for (const Line &line : section.lines)
            out.append(line.text).append("\r\n");
    }
    return out;
}

void Document::addSection(Section section)
{
    // emplace leaves an existing entry, so a repeated name keeps pointing at its first section;
    // the starting headerless section never passes through here, so find cannot reach keys before
    // the first header.
    index_.emplace(text::upper(section.name), sections_.size());
    sections_.push_back(std::move(section));
}

const Document::Section *Document::findSection(std::string_view name) const
{
    auto it = index_.find(text::upper(trimmed(name)));
    return it == index_.end() ? nullptr : &sections_[it->second];
}

const std::string *Document::find(std::string_view section, std::string_view key) const
{
    const Section *found = findSection(section);
    if (!found)
        return nullptr;
    auto it = found->keys.find(text::upper(trimmed(key)));
    return it == found->keys.end() ? nullptr : &found->lines[it->second].value;
}

void Document::set(std::string_view section, std::string_view key, std::string_view value)
{
    section = trimmed(section);
    key = trimmed(key);
    if (!findSection(section)) {
        Section added;
        added.hasHeader = true;
        added.header.append("[").append(section).append("]");
        added.name = section;
        addSection(std::move(added));
    }
    Section &target = sections_[index_.at(text::upper(section))];
    auto it = target.keys.find(text::upper(key));
    if (it != target.keys.end()) {
        Line &line = target.lines[it->second];
        // The line is rebuilt from the key as the file spells it, so the original spacing around
        // '=' is lost.
        line.text = line.key + "=" + std::string(value);
        line.value = value;
        return;
    }
    std::size_t at = 0;
    // The new key goes after the section's last key line, ahead of any trailing comments or blank
    // lines; with no key line it becomes the section's first line.
    for (std::size_t i = 0; i < target.lines.size(); ++i)
        if (!target.lines[i].key.empty())
            at = i + 1;
    target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(at),
                        Line{std::string(key) + "=" + std::string(value), std::string(key), std::string(value)});
    // The insertion shifted the line numbers stored in keys, so the whole index is rebuilt.
    target.indexKeys();
}

void Document::forEach(const std::function<void(const std::string &, const std::string &, const std::string &)> &visit) const
{
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section &section = sections_[s];
        // Skips the headerless section and every repeated section or key whose map entry points
        // elsewhere, so it visits exactly the values find returns.
        if (!section.hasHeader || index_.at(text::upper(section.name)) != s)
            continue;
        for (std::size_t i = 0; i < section.lines.size(); ++i) {
            const Line &line = section.lines[i];
            if (!line.key.empty() && section.keys.at(text::upper(line.key)) == i)
                visit(section.name, line.key, line.value);
        }
    }
}

bool canStore(std::string_view section, std::string_view key, std::string_view value)
{
    std::string_view name = trimmed(key);
    return !hasLineBreak(section) && !hasLineBreak(key) && !hasLineBreak(value) &&
           section.find(']') == std::string_view::npos && !name.empty() && name.front() != '[' &&
           name.front() != ';' && key.find('=') == std::string_view::npos;
}

std::string_view unquoted(std::string_view raw)
{
    // A pair is removed only when both ends hold the same quote: "'a'" becomes "a", while "'a\""
    // stays as it is.
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
        return raw.substr(1, raw.size() - 2);
    return raw;
}

}  // namespace tavro::ini
