#include "record/item_view.h"

namespace imagora {

// With R a clockwise turn and M the mirror, a view is R^k M^m. A turn on the
// screen puts R in front. A flip puts M in front, and M R^k = R^-k M; a
// vertical flip is R^2 M.
ItemView stepped(ItemView view, ViewStep step)
{
    const int k = view.quarterTurns;
    switch (step) {
    case ViewStep::TurnRight:
        return {(k + 1) % 4, view.mirrored};
    case ViewStep::TurnLeft:
        return {(k + 3) % 4, view.mirrored};
    case ViewStep::FlipHorizontally:
        return {(4 - k) % 4, !view.mirrored};
    case ViewStep::FlipVertically:
        return {(6 - k) % 4, !view.mirrored};
    }
    return view;
}

uint8_t viewByte(ItemView view)
{
    return uint8_t((view.quarterTurns & 3) | (view.mirrored ? 4 : 0));
}

std::optional<ItemView> viewOfByte(uint8_t byte)
{
    if (byte > 7)
        return std::nullopt;
    return ItemView{byte & 3, (byte & 4) != 0};
}

}  // namespace imagora
