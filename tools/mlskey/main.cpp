// mlskey: keys a plain multi-language source file (".mls") so that its texts
// cannot be read as plain text, or turns a keyed one back into plain text.
// The programs read both kinds.
//
//   mlskey key SOURCE OUTPUT [KEY]   KEY: two hexadecimal digits, 01 to FF;
//                                    default: a key that occurs nowhere in
//                                    the text
//   mlskey plain SOURCE OUTPUT
//
// A plain source file begins with '0', the first digit of its first text
// number; every byte of a keyed file is the plain byte combined with the key
// by exclusive-or.
#include "tool/files.h"
#include "tool/language.h"
#include "tool/text.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

using tavro::language::mls::kKeyMask;

int fail(const char *message, std::string_view detail = {})
{
    std::fprintf(stderr, "mlskey: %s%s\n", message, std::string(detail).c_str());
    return 1;
}

std::optional<unsigned char> parseKey(std::string_view text)
{
    char *end = nullptr;
    std::string digits(text);
    unsigned long key = std::strtoul(digits.c_str(), &end, 16);
    if (digits.empty() || digits.size() > 2 || *end != '\0' || key == 0)
        return std::nullopt;
    return static_cast<unsigned char>(key);
}

// The first key that occurs nowhere in `plain`: keyed with it, the file holds
// no zero byte, which readers of the file's first bytes take as its end.
std::optional<unsigned char> unusedKey(std::string_view plain)
{
    bool used[256] = {};
    for (unsigned char c : plain)
        used[c] = true;
    for (unsigned key = 1; key < 256; ++key)
        if (!used[key])
            return static_cast<unsigned char>(key);
    return std::nullopt;
}

int key(const std::string &plain, const std::string &output, std::optional<std::string_view> given)
{
    if (plain.empty() || static_cast<unsigned char>(plain.front()) != kKeyMask)
        return fail("not a plain source file (it must begin with '0')");
    std::optional<unsigned char> chosen = given ? parseKey(*given) : unusedKey(plain);
    if (!chosen)
        return fail(given ? "the key must be two hexadecimal digits from 01 to FF"
                          : "no key is left unused by the text");
    if (plain.find(static_cast<char>(*chosen)) != std::string::npos)
        return fail("the key occurs in the text; the keyed file would hold zero bytes");
    if (!tavro::platform::writeFile(output, tavro::language::mls::scramble(plain, *chosen)))
        return fail("cannot write ", output);
    std::printf("key %02X\n", *chosen);
    return 0;
}

int plain(std::string text, const std::string &output)
{
    if (text.empty())
        return fail("the source file is empty");
    tavro::language::mls::decode(text);
    if (!tavro::platform::writeFile(output, text))
        return fail("cannot write ", output);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string_view command = argc > 1 ? argv[1] : "";
    bool keying = command == "key" && (argc == 4 || argc == 5);
    if (!keying && !(command == "plain" && argc == 4))
        return fail("usage: mlskey key SOURCE OUTPUT [KEY] | mlskey plain SOURCE OUTPUT");
    // The platform takes the library's names; the arguments are the system's.
    const std::string source = tavro::platform::fromSystem(argv[2]);
    const std::string output = tavro::platform::fromSystem(argv[3]);
    if (!tavro::platform::fileExists(source))
        return fail("no such file: ", argv[2]);
    std::string text = tavro::platform::readWholeFile(source);
    if (keying)
        return key(text, output, argc == 5 ? std::optional<std::string_view>(argv[4]) : std::nullopt);
    return plain(std::move(text), output);
}
