/*
 * Converts one row of full-range 4:4:4 luma and difference samples to opaque 0xffRRGGBB words.
 * SSE2 builds take sixteen pixels per step, and the scalar loop finishes the remainder, or the
 * whole row without SSE2. Both paths use the same fixed-point products rounded half upward. The
 * vector channels saturate to 0..255 just as the scalar clamp does, so both paths give the same
 * words.
 */
#include "video/yuv_rows.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace imagora {

namespace {

// The factors 1.402, 0.344136, 0.714136 and 1.772 in 1/1024; a difference
// sample times 64 times a factor, divided by 65536 and rounded, is the
// difference times the factor.
constexpr int kRv = 1436, kGu = 352, kGv = 731, kBu = 1815;

inline uint32_t pixel(int y, int u, int v)
{
    const auto channel = [](int value) { return uint32_t(std::clamp(value, 0, 255)); };
    // For example, difference 100 with kRv gives (100*64*1436 + 32768) >> 16 = 140, against
    // 100*1.402 = 140.2.
    const auto times = [](int difference, int factor) { return (difference * 64 * factor + 32768) >> 16; };
    return 0xFF000000u | channel(y + times(v, kRv)) << 16 | channel(y - times(u, kGu) - times(v, kGv)) << 8 |
           channel(y + times(u, kBu));
}

}  // namespace

void fullRange444Row(const uint8_t *luma, const uint8_t *blue, const uint8_t *red, uint32_t *out, int width)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), centre = _mm_set1_epi16(128), opaque = _mm_set1_epi8(char(0xFF));
    const __m128i rv = _mm_set1_epi16(kRv), gu = _mm_set1_epi16(kGu), gv = _mm_set1_epi16(kGv),
                  bu = _mm_set1_epi16(kBu);
    // The high half of the 32-bit product, rounded by the low half's top bit.
    const auto times = [](__m128i a, __m128i factor) {
        // mulhi yields the product divided by 65536 and floored, and bit 15 of mullo adds the
        // rounding half, matching the scalar (product + 32768) >> 16.
        return _mm_add_epi16(_mm_mulhi_epi16(a, factor), _mm_srli_epi16(_mm_mullo_epi16(a, factor), 15));
    };
    // Eight pixels as 16-bit channels.
    const auto channels = [&](__m128i y, __m128i u, __m128i v, __m128i &r, __m128i &g, __m128i &b) {
        // Subtracting 128 centres the samples, and shifting by 6 multiplies by 64 as the scalar
        // code does, giving -8192..8128, which fits in 16 bits.
        u = _mm_slli_epi16(_mm_sub_epi16(u, centre), 6);
        v = _mm_slli_epi16(_mm_sub_epi16(v, centre), 6);
        r = _mm_add_epi16(y, times(v, rv));
        g = _mm_sub_epi16(_mm_sub_epi16(y, times(u, gu)), times(v, gv));
        b = _mm_add_epi16(y, times(u, bu));
    };
    // For example, width 100 runs six blocks over pixels 0..95 and leaves 96..99 to the scalar
    // loop.
    for (; x + 16 <= width; x += 16) {
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(luma + x));
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i *>(blue + x));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(red + x));
        __m128i r0, g0, b0, r1, g1, b1;
        // Widening with zero bytes splits the sixteen samples into low and high groups of eight
        // 16-bit lanes; packus then saturates each lane to 0..255.
        channels(_mm_unpacklo_epi8(y, zero), _mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(v, zero), r0, g0, b0);
        channels(_mm_unpackhi_epi8(y, zero), _mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(v, zero), r1, g1, b1);
        const __m128i r = _mm_packus_epi16(r0, r1), g = _mm_packus_epi16(g0, g1), b = _mm_packus_epi16(b0, b1);
        // Bytes B, G, R, 0xFF in memory: 0xffRRGGBB words.
        const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
        const __m128i raLow = _mm_unpacklo_epi8(r, opaque), raHigh = _mm_unpackhi_epi8(r, opaque);
        auto *to = reinterpret_cast<__m128i *>(out + x);
        // Each store writes four pixels, in order 0-3, 4-7, 8-11 and 12-15.
        _mm_storeu_si128(to, _mm_unpacklo_epi16(bgLow, raLow));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(bgLow, raLow));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
    }
#endif
    for (; x < width; ++x)
        out[x] = pixel(luma[x], blue[x] - 128, red[x] - 128);
}

}  // namespace imagora
