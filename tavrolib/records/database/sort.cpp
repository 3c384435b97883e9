// The sort order of index entries: weights of UTF-16 units, the ch-sorting
// switch and the cyclic comparison of entries.
#include "core/text/codepage.h"
#include "records/database/state.h"
#include "tavrolib/c06_records.h"

namespace tavro::database {

namespace {

// Reads the units of one entry: wide entries are little-endian UTF-16,
// 8-bit entries are widened per character through the code page.
class Units {
public:
    Units(const void *text, int32_t length, bool wide)
        : bytes_(static_cast<const unsigned char *>(text)), length_(length), wide_(wide)
    {
    }
    char16_t at(int32_t i) const
    {
        if (wide_)
            return static_cast<char16_t>(bytes_[2 * i] | (bytes_[2 * i + 1] << 8));
        const unsigned char c = bytes_[i];
        if (c < 128)
            return c;
        char one = static_cast<char>(c);
        std::u16string wideOne = core::toUtf16(std::string_view(&one, 1));
        return wideOne.size() == 1 ? wideOne[0] : c;
    }
    int32_t length() const { return length_; }

private:
    const unsigned char *bytes_;
    int32_t length_;
    bool wide_;
};

bool isC(char16_t c)
{
    return c == u'c' || c == u'C';
}
bool isH(char16_t c)
{
    return c == u'h' || c == u'H';
}

// Walks the weights of one entry cyclically from `start`; a "ch" pair is one
// step when ch-sorting is on. Weight 0 once all units are used.
class Weights {
public:
    Weights(const Units &units, int32_t start) : units_(units), start_(start) {}
    int32_t next()
    {
        const int32_t n = units_.length();
        if (used_ >= n)
            return 0;
        const char16_t c = units_.at((start_ + used_) % n);
        ++used_;
        if (state.raditCh && isC(c) && used_ < n && isH(units_.at((start_ + used_) % n))) {
            ++used_;
            return weightOf(u'I') - 1;
        }
        return weightOf(c);
    }

private:
    const Units &units_;
    int32_t start_;
    int32_t used_ = 0;
};

}  // namespace

}  // namespace tavro::database

using namespace tavro;
using namespace tavro::database;

TAVRO_API int32_t C06_StringWideSort(const void *a, const void *b, int32_t length, int32_t start, TavroBool wide)
{
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    if (length <= 0)
        return 0;
    if (start < 0 || start >= length)
        start = 0;
    const Units ua(a, length, wide & 1), ub(b, length, wide & 1);
    Weights wa(ua, start), wb(ub, start);
    for (int32_t step = 0; step < length; ++step) {
        const int32_t x = wa.next(), y = wb.next();
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
    return 0;
}

TAVRO_API int32_t C06_WideSort(int32_t unit)
{
    return weightOf(static_cast<char16_t>(unit));
}

TAVRO_API TavroBool C06_GetRaditCh(void)
{
    return state.raditCh ? 1 : 0;
}

TAVRO_API TavroBool C06_SetRaditCh(TavroBool on)
{
    if (state.raditChEnabled)
        state.raditCh = (on & 1) != 0;
    return state.raditCh ? 1 : 0;
}

TAVRO_API TavroBool C06_SetRaditChForced(TavroBool on)
{
    state.raditCh = (on & 1) != 0;
    return state.raditCh ? 1 : 0;
}

TAVRO_API TavroBool C06_GetRaditChSwEnabled(void)
{
    return state.raditChEnabled ? 1 : 0;
}
