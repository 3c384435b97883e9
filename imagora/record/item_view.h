// How a picture item is shown: turned by quarter turns and mirrored. The
// picture's file is never re-encoded; the view is kept beside it in the
// item header (record/data.h) and applied whenever the picture is shown,
// copied or printed. Marks and curves stay in the coordinates of the file's
// own pixels and turn with the picture.
//
// A view is "mirror left to right first (when `mirrored`), then turn
// `quarterTurns` times clockwise". Every combination of turns and flips is
// one of these eight. The stored byte holds the turns in bits 0-1 and the
// mirror in bit 2; a record without a view reads as the plain picture.
#pragma once

#include <cstdint>
#include <optional>

namespace imagora {

struct ItemView {
    int quarterTurns = 0;  // 0..3, clockwise
    bool mirrored = false;

    bool plain() const { return quarterTurns == 0 && !mirrored; }
    bool operator==(const ItemView &) const = default;
};

// What the user does to the picture on the screen, after the view it has.
enum class ViewStep { TurnRight, TurnLeft, FlipHorizontally, FlipVertically };

ItemView stepped(ItemView view, ViewStep step);

// The stored byte, and back; nothing for a byte no view writes.
uint8_t viewByte(ItemView view);
std::optional<ItemView> viewOfByte(uint8_t byte);

}  // namespace imagora
