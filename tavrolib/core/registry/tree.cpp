/*
 * Holds the registry as an in-memory tree. Each Key owns its subkeys through a map keyed by the
 * folded name and keeps its values in insertion order, with an index from folded name to position.
 * Lookups therefore ignore letter case while keys and values keep the spelling they were first
 * created with. The free functions split backslash paths into names and walk the tree one key at a
 * time. createKey checks every name before it creates anything.
 */
#include "core/registry/tree.h"

namespace tavro::registry {

namespace {

// Maps small letters to capitals for ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic, and
// returns every other unit unchanged. Examples: 0xE9 gives 0xC9, 0xF7 stays, and 0xFF gives 0x178.
// In Latin Extended-A, 0x101 gives 0x100 and 0x13A gives 0x139. Greek 0x3C2 stays, and Cyrillic
// 0x450–0x45F maps to 0x400–0x40F.
char16_t foldChar(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return c - 0x20;
    if (c < 0xE0)
        return c;
    if (c <= 0xFE)
        return c == 0xF7 ? c : c - 0x20;
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A: pairs of capital and small letter, the capital on an
    // even code from 0x100 to 0x137 and from 0x14A to 0x177, on an odd code
    // from 0x139 to 0x148 and from 0x179 to 0x17E.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c & ~1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 0x20;
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    return c;
}

bool hasLineBreak(std::u16string_view name)
{
    return name.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// A key name must be non-empty, within kMaxKeyName, and free of backslashes and line breaks; a
// backslash would be read as a path separator.
bool validKeyName(std::u16string_view name)
{
    return !name.empty() && name.size() <= kMaxKeyName && name.find(u'\\') == std::u16string_view::npos &&
           !hasLineBreak(name);
}

}  // namespace

// Unlike key names, an empty value name is accepted.
bool validValueName(std::u16string_view name)
{
    return name.size() <= kMaxValueName && !hasLineBreak(name);
}

std::u16string folded(std::u16string_view name)
{
    std::u16string out(name);
    for (char16_t &c : out)
        c = foldChar(c);
    return out;
}

const Key *Key::child(std::u16string_view name) const
{
    auto it = children_.find(folded(name));
    return it == children_.end() ? nullptr : it->second.get();
}

Key *Key::child(std::u16string_view name)
{
    return const_cast<Key *>(static_cast<const Key *>(this)->child(name));
}

// An existing child is returned as it is, so creating "RUN" after "Run" yields the key still named
// "Run".
Key *Key::makeChild(std::u16string_view name)
{
    if (!validKeyName(name))
        return nullptr;
    auto &slot = children_[folded(name)];
    if (!slot)
        slot = std::make_unique<Key>(std::u16string(name));
    return slot.get();
}

bool Key::removeChild(std::u16string_view name)
{
    return children_.erase(folded(name)) > 0;
}

const Value *Key::value(std::u16string_view name) const
{
    auto it = valueIndex_.find(folded(name));
    return it == valueIndex_.end() ? nullptr : &values_[it->second].value;
}

// A new name is appended, keeping the values in insertion order. An existing name keeps its
// spelling and position and only has its data replaced.
bool Key::setValue(std::u16string_view name, Value value)
{
    if (!validValueName(name))
        return false;
    auto [it, added] = valueIndex_.emplace(folded(name), values_.size());
    if (added)
        values_.push_back(NamedValue{std::u16string(name), std::move(value)});
    else
        values_[it->second].value = std::move(value);
    return true;
}

bool Key::removeValue(std::u16string_view name)
{
    auto it = valueIndex_.find(folded(name));
    if (it == valueIndex_.end())
        return false;
    // Erasing shifts every later position down by one, so the whole index is rebuilt afterwards.
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(it->second));
    valueIndex_.clear();
    for (std::size_t i = 0; i < values_.size(); ++i)
        valueIndex_.emplace(folded(values_[i].name), i);
    return true;
}

// Empty segments are dropped: "\\A\\\\B\\" gives {A, B}. The parts are views into path, so the
// caller's text must outlive them.
std::vector<std::u16string_view> splitPath(std::u16string_view path)
{
    std::vector<std::u16string_view> parts;
    while (!path.empty()) {
        std::size_t end = path.find(u'\\');
        std::u16string_view part = path.substr(0, end);
        if (!part.empty())
            parts.push_back(part);
        if (end == std::u16string_view::npos)
            break;
        path.remove_prefix(end + 1);
    }
    return parts;
}

// An empty path returns the root itself.
const Key *findKey(const Key &root, std::u16string_view path)
{
    const Key *key = &root;
    for (std::u16string_view part : splitPath(path))
        if (!(key = key->child(part)))
            return nullptr;
    return key;
}

Key *findKey(Key &root, std::u16string_view path)
{
    return const_cast<Key *>(findKey(static_cast<const Key &>(root), path));
}

// Depth and every name are checked before any key is made, so a rejected path leaves the tree
// unchanged. After that check makeChild cannot fail, and an empty path returns the root.
Key *createKey(Key &root, std::u16string_view path)
{
    std::vector<std::u16string_view> parts = splitPath(path);
    if (parts.size() > kMaxDepth)
        return nullptr;
    for (std::u16string_view part : parts)
        if (!validKeyName(part))
            return nullptr;
    Key *key = &root;
    for (std::u16string_view part : parts)
        key = key->makeChild(part);
    return key;
}

// The root itself cannot be removed. Removing a key drops its whole subtree, and a missing parent
// or child gives false.
bool removeKey(Key &root, std::u16string_view path)
{
    std::vector<std::u16string_view> parts = splitPath(path);
    if (parts.empty())
        return false;
    Key *parent = &root;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        if (!(parent = parent->child(parts[i])))
            return false;
    return parent->removeChild(parts.back());
}

}  // namespace tavro::registry
