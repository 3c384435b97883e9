// The two colour sets of the severities, for indicator windows.
#include "core/errors/state.h"
#include "tavrolib/c16_errors.h"

namespace {

using namespace tavro::errors;

ColourSet &setOf(TavroBool second)
{
    // Only bit 0 chooses the set: 0 the first, 1 the second.
    return channel().colours[(second & 1) ? 1 : 0];
}

int32_t deliver(const ColourSet &set, int index, uint32_t *text, uint32_t *back)
{
    // An index outside 0..kSeverities-1 returns -1 and leaves both outputs untouched.
    if (index < 0 || index >= kSeverities)
        return -1;
    if (text)
        *text = set[static_cast<std::size_t>(index)].text;
    if (back)
        *back = set[static_cast<std::size_t>(index)].back;
    return index;
}

}  // namespace

TAVRO_API int32_t C16_ErrSetColors(int32_t level, uint32_t textColour, uint32_t backColour, TavroBool secondSet)
{
    // When severityIndex gives a negative index, neither set changes and that index is returned
    // unchanged.
    int index = severityIndex(level);
    if (index >= 0)
        setOf(secondSet)[static_cast<std::size_t>(index)] = Colour{textColour, backColour};
    return index;
}

TAVRO_API void C16_ErrDefaultColors(void)
{
    // Resets both sets to the defaults in one assignment.
    channel().colours = kDefaultColours;
}

TAVRO_API int32_t C16_ErrGetColors(uint32_t *textColour, uint32_t *backColour, TavroBool secondSet, TavroBool ofMax)
{
    const Channel &ch = channel();
    // ofMax takes the colours of ch.maxSeverity; otherwise those of the severity of the last
    // level.
    int index = (ofMax & 1) ? ch.maxSeverity : severityIndex(ch.lastLevel);
    return deliver(setOf(secondSet), index, textColour, backColour);
}

TAVRO_API int32_t C16_ErrGetColors2(uint32_t *textColour, uint32_t *backColour, TavroBool secondSet, int32_t index)
{
    // The index is used as given, without mapping from a level.
    return deliver(setOf(secondSet), index, textColour, backColour);
}
