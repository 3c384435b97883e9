// Fuzzes the INI reader and writer: whatever the input, the text written
// reads back to the same text, and a value set reads back as set.
#include "core/ini/document.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    tavro::ini::Document doc = tavro::ini::Document::parse(input);
    std::string section, key;
    doc.forEach([&](const std::string &s, const std::string &k, const std::string &v) {
        if (!doc.find(s, k) || *doc.find(s, k) != v)
            std::abort();
        section = s;
        key = k;
    });
    std::string text = doc.text();
    if (tavro::ini::Document::parse(text).text() != text)
        std::abort();
    if (tavro::ini::canStore(section, key, "fuzz")) {
        doc.set(section, key, "fuzz");
        tavro::ini::Document again = tavro::ini::Document::parse(doc.text());
        if (!again.find(section, key) || *again.find(section, key) != "fuzz")
            std::abort();
    }
    return 0;
}
