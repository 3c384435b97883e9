// The 16-bit text style flags of the message panel's texts.
//
//   bits 0..3   bold 1, italic 2, underline 4, strike-out 8
//   bits 4..7   the font size minus 6 points (the default 32 is 8 points)
//   bits 12..15 the colour: black, navy, maroon, purple, green, teal, olive,
//               silver, gray, blue, red, fuchsia, lime, aqua, yellow, white
//
// A negative value stands for the default 32.
#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>

namespace tavro::panels {

constexpr int32_t kDefaultTextStyle = 32;

// `base` with the style bits and the size that `flags` give.
QFont styledFont(const QFont &base, int32_t flags);

// The text colour that `flags` select.
QColor styledColour(int32_t flags);

}  // namespace tavro::panels
