// Keys and values of the registry store in memory.
//
// A key has sub-keys, kept in the order of their names ignoring letter case,
// and values, kept in the order they were created. Names are UTF-16 and
// compare ignoring letter case; the empty value name is the key's default
// value. A value is a type number and its data as the system keeps it:
// texts as UTF-16LE with a terminating zero, numbers as 4 bytes
// little-endian.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavro::registry {

// Value types.
enum : uint32_t {
    kNone = 0,
    kText = 1,
    kExpandText = 2,  // a text with %VARIABLE% references, kept as written
    kBinary = 3,
    kNumber = 4,
    kMultiText = 7,   // texts, each ended by a zero, and a closing zero
};

// Limits of names and of the nesting of keys.
constexpr std::size_t kMaxKeyName = 255;
constexpr std::size_t kMaxValueName = 16383;
constexpr std::size_t kMaxDepth = 512;

struct Value {
    uint32_t type = kNone;
    std::string data;

    bool operator==(const Value &) const = default;
};

struct NamedValue {
    std::u16string name;
    Value value;
};

// `name` folded for comparisons ignoring letter case (Latin, Greek and
// Cyrillic letters).
std::u16string folded(std::u16string_view name);

class Key {
public:
    explicit Key(std::u16string name = {}) : name_(std::move(name)) {}

    const std::u16string &name() const { return name_; }

    const Key *child(std::u16string_view name) const;
    Key *child(std::u16string_view name);
    // The sub-key `name`, created when missing; null for a name that is
    // empty, too long, or holds '\' or a line break.
    Key *makeChild(std::u16string_view name);
    // Removes the sub-key `name` with everything below it.
    bool removeChild(std::u16string_view name);
    // Sub-keys by folded name.
    const std::map<std::u16string, std::unique_ptr<Key>> &children() const { return children_; }

    const Value *value(std::u16string_view name) const;
    // Sets the value `name`; false when the name is too long or holds a
    // line break.
    bool setValue(std::u16string_view name, Value value);
    bool removeValue(std::u16string_view name);
    const std::vector<NamedValue> &values() const { return values_; }

private:
    std::u16string name_;
    std::map<std::u16string, std::unique_ptr<Key>> children_;
    std::vector<NamedValue> values_;
    std::unordered_map<std::u16string, std::size_t> valueIndex_;  // folded name -> position
};

// Whether a value may have the name `name`: not too long, no line break.
bool validValueName(std::u16string_view name);

// The parts of a key path separated by '\'; empty parts are left out.
std::vector<std::u16string_view> splitPath(std::u16string_view path);

// The key at `path` below `root`, or null.
const Key *findKey(const Key &root, std::u16string_view path);
Key *findKey(Key &root, std::u16string_view path);

// The key at `path` below `root`, created with every missing key above it;
// null when a part is not a valid name or the path is deeper than kMaxDepth.
Key *createKey(Key &root, std::u16string_view path);

// Removes the key at `path` (not the root itself) with everything below it.
bool removeKey(Key &root, std::u16string_view path);

}  // namespace tavro::registry
