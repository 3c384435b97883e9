#include "platform/collation.h"

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <string>

namespace tavro::platform {

namespace {

// The user's locale, made once and kept for the life of the process (a
// plain pointer: nothing to run at exit).
locale_t userLocale()
{
    static locale_t locale = [] {
        locale_t made = ::newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
        if (!made)
            made = ::newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (!made)
            made = ::newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
        return made;
    }();
    return locale;
}

std::wstring folded(std::u32string_view text, locale_t locale)
{
    std::wstring out;
    out.reserve(text.size());
    for (char32_t c : text) {
        auto w = static_cast<wchar_t>(c);
        out.push_back(locale ? static_cast<wchar_t>(::towlower_l(static_cast<wint_t>(w), locale))
                             : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(w))));
    }
    return out;
}

}  // namespace

int collateNoCase(std::u32string_view a, std::u32string_view b)
{
    static_assert(sizeof(wchar_t) == sizeof(char32_t));
    locale_t locale = userLocale();
    std::wstring left = folded(a, locale);
    std::wstring right = folded(b, locale);
    int result = locale ? ::wcscoll_l(left.c_str(), right.c_str(), locale) : left.compare(right);
    // Texts that the locale weighs the same still get one fixed order.
    return result != 0 ? result : left.compare(right);
}

}  // namespace tavro::platform
