// mlskey: keys a plain multi-language source file (".mls") so that its texts
// cannot be read as plain text, or turns a keyed one back into plain text.
// The programs read both kinds.
//
//   mlskey key SOURCE OUTPUT [KEY]   KEY: two hexadecimal digits, 01 to FF;
//                                    default: a key that occurs nowhere in
//                                    the text
//   mlskey plain SOURCE OUTPUT
//
// Exit code 0 written, 1 the file could not be keyed, read or written, 2 a
// usage error (also a KEY that is no key).
//
// A plain source file begins with '0', the first digit of its first text
// number; every byte of a keyed file is the plain byte combined with the key
// by exclusive-or.
#include "command_line.h"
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
namespace cli = tavro::command_line;

const cli::Program kProgram{
    "mlskey",
    "Usage: mlskey key SOURCE OUTPUT [KEY]\n"
    "       mlskey plain SOURCE OUTPUT\n"
    "Keys a plain language source file (.mls) so that its texts cannot be read as\n"
    "plain text, or turns a keyed one back into plain text.\n"
    "KEY is two hexadecimal digits from 01 to FF; by default a key that occurs\n"
    "nowhere in the text.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"};

int fail(const char *message, std::string_view detail = {})
{
    return cli::failure(kProgram, message + std::string(detail));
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
    if (!chosen && given)
        return cli::usageError(kProgram, "the key must be two hexadecimal digits from 01 to FF, not '" +
                                             std::string(*given) + "'");
    if (!chosen)
        return fail("no key is left unused by the text");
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
    if (auto code = cli::answerHelpOrVersion(kProgram, argc, argv))
        return *code;
    for (int i = 1; i < argc; ++i)
        if (cli::isOption(argv[i]))
            return cli::usageError(kProgram, std::string("unknown option ") + argv[i]);
    std::string_view command = argc > 1 ? argv[1] : "";
    if (command != "key" && command != "plain")
        return cli::usageError(kProgram, argc > 1 ? "unknown command " + std::string(command) : "no command");
    bool keying = command == "key";
    if (argc < 4 || argc > (keying ? 5 : 4))
        return cli::usageError(kProgram, "wrong number of arguments for " + std::string(command));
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
