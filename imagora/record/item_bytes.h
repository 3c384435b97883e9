// The bytes of a record item, held without copying: a view into a buffer
// that its owners share (the block a record was read from, the item files
// read for a save), or bytes of its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace imagora {

class ItemBytes {
public:
    using value_type = uint8_t;
    using const_iterator = const uint8_t *;
    using iterator = const_iterator;

    ItemBytes() = default;
    // Bytes of its own.
    ItemBytes(std::vector<uint8_t> bytes)  // NOLINT(google-explicit-constructor): a vector is bytes as they stand
    {
        auto own = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
        view_ = std::span<const uint8_t>(*own);
        owner_ = std::move(own);
    }
    ItemBytes(std::initializer_list<uint8_t> bytes) : ItemBytes(std::vector<uint8_t>(bytes)) {}
    // `view`, which lies in a buffer that `owner` keeps.
    ItemBytes(std::shared_ptr<const void> owner, std::span<const uint8_t> view)
        : owner_(std::move(owner)), view_(view)
    {
    }

    template <class Iterator>
    void assign(Iterator first, Iterator last)
    {
        *this = ItemBytes(std::vector<uint8_t>(first, last));
    }
    void assign(std::size_t count, uint8_t value) { *this = ItemBytes(std::vector<uint8_t>(count, value)); }

    const uint8_t *data() const { return view_.data(); }
    std::size_t size() const { return view_.size(); }
    bool empty() const { return view_.empty(); }
    const_iterator begin() const { return view_.data(); }
    const_iterator end() const { return view_.data() + view_.size(); }
    std::span<const uint8_t> view() const { return view_; }

    friend bool operator==(const ItemBytes &a, const ItemBytes &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::shared_ptr<const void> owner_;
    std::span<const uint8_t> view_;
};

}  // namespace imagora
