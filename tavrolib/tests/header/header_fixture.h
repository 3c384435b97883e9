// A private root and a header of this process alone (a private block),
// closed after each test.
#pragma once

#include "support/temp_root.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c03_header.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace tavro::test {

class HeaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        C00_SetDateFormat(2);  // dates typed as d.m.yyyy
        ASSERT_EQ(C03_HlavickaOpen(5, 0, 0), 1);
        h = static_cast<unsigned char *>(C03_HlavickaBasePointer());
        ASSERT_NE(h, nullptr);
    }
    void TearDown() override
    {
        C00_ApplicationMode(1);
        C03_RcIdMode(0);
        C03_HlavickaClose();
    }

    // The wide text at a byte offset of the header.
    std::u16string wideAt(int offset, int units) const
    {
        std::u16string text;
        for (int i = 0; i < units; ++i) {
            char16_t c = static_cast<char16_t>(h[offset + 2 * i] | (h[offset + 2 * i + 1] << 8));
            if (!c)
                break;
            text.push_back(c);
        }
        return text;
    }
    int32_t int32At(int offset) const
    {
        int32_t v;
        std::memcpy(&v, h + offset, 4);
        return v;
    }

    TempRoot root;
    unsigned char *h = nullptr;
};

inline std::u16string wide(const char16_t *text)
{
    return text ? std::u16string(text) : std::u16string(u"<null>");
}

// A wide text for test messages (characters beyond ASCII as '?').
inline std::string ascii(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

}  // namespace tavro::test
