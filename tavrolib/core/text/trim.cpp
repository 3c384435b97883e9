// Removing idle characters at the end of texts and squeezing runs.
#include "tavrolib/c00_text.h"

#include "core/text/bounds.h"

#include <cstring>
#include <type_traits>

namespace {

// Removes trailing control characters and `c`; with `squeeze`, every run of
// `c` becomes one `c`.
template <class C>
void trimIdle(C *text, C c, bool squeeze)
{
    if (!text)
        return;
    auto idle = [c](C x) { return x == c || static_cast<std::make_unsigned_t<C>>(x) < 32; };
    std::size_t length = tavro::text::boundedLength(text);
    while (length > 0 && idle(text[length - 1]))
        --length;
    text[length] = C();
    if (!squeeze || c == C())
        return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] != c || kept == 0 || text[kept - 1] != c)
            text[kept++] = text[i];
    text[kept] = C();
}

}  // namespace

TAVRO_API void C00_BezJalovychZnaku(char *text, char c, TavroBool squeeze)
{
    trimIdle(text, c, squeeze != 0);
}

TAVRO_API void C00_WBezJalovychZnaku(char16_t *text, char16_t c, TavroBool squeeze)
{
    trimIdle(text, c, squeeze != 0);
}

// Blanks are the idle character: with the control characters that is every
// character up to 32.
TAVRO_API void C00_BezJalovychMezer(char *text, TavroBool squeeze)
{
    trimIdle(text, ' ', squeeze != 0);
}

TAVRO_API void C00_WBezJalovychMezer(char16_t *text, TavroBool squeeze)
{
    trimIdle(text, u' ', squeeze != 0);
}

TAVRO_API void C00_DeUvoz(char *text)
{
    if (!text)
        return;
    if (text[0] == '"')
        std::memmove(text, text + 1, std::strlen(text));
    std::size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '"')
        text[length - 1] = '\0';
}
