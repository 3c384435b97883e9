// Registry export files the tests write themselves: texts in Windows-1250
// and in UTF-16LE.
#pragma once

#include <string>
#include <string_view>

namespace tavro::test {

// "Příliš žluťoučký kůň" in Windows-1250 and in UTF-16.
inline const std::string kCzech1250 = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";
inline const std::u16string kCzechWide = u"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148";

// UTF-16LE bytes of `text`, with a byte-order mark when `bom`.
inline std::string utf16le(std::u16string_view text, bool bom = false)
{
    std::string bytes = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Comma-separated hexadecimal bytes of `bytes`, as the export format writes them.
inline std::string hexList(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ',';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// An 8-bit file in the older format: texts, an expandable text and a
// multi-text in Windows-1250, a number and binary data.
inline std::string regedit4File()
{
    std::string expand = "%TEMP%\\" + kCzech1250;
    std::string multi = std::string("jedna\0\xE8tvrt\0", 12) + '\0';
    return "REGEDIT4\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\" + kCzech1250 + "]\r\n"
           "@=\"" + kCzech1250 + "\"\r\n"
           "\"Cesta\"=\"C:\\\\Program Files\\\\\\\"TAVRO\\\"\"\r\n"
           "\"Expand\"=hex(2):" + hexList(expand + '\0') + "\r\n"
           "\"Multi\"=hex(7):" + hexList(multi) + "\r\n"
           "\"Number\"=dword:0000abcd\r\n"
           "\"Bytes\"=hex:01,02,\\\r\n  03\r\n";
}

// The same keys in a UTF-16 file of version 5.00, with texts in UTF-16.
inline std::string regedit5File()
{
    std::u16string expand = u"%TEMP%\\" + kCzechWide;  // its terminator follows on a continued line
    std::u16string multi = std::u16string(u"jedna\0\u010Dtvrt\0\0", 13);
    std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n"
                          u"; exported\r\n"
                          u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\" + kCzechWide + u"]\r\n"
                          u"@=\"" + kCzechWide + u"\"\r\n"
                          u"\"Cesta\"=\"C:\\\\Program Files\\\\\\\"TAVRO\\\"\"\r\n";
    std::string ascii = "\"Expand\"=hex(2):" + hexList(utf16le(expand)) + ",\\\r\n  00,00\r\n"
                        "\"Multi\"=hex(7):" + hexList(utf16le(multi)) + "\r\n"
                        "\"Number\"=dword:0000abcd\r\n"
                        "\"Bytes\"=hex:01,02,03\r\n";
    std::u16string tail(ascii.begin(), ascii.end());
    return utf16le(text + tail, true);
}

}  // namespace tavro::test
