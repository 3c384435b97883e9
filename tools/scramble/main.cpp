// tavroscramble: scrambles a file with one of the buffer scrambling kinds,
// or turns a scrambled one back; each kind is its own inverse, so the same
// command does both. Install scripts are stored with kind 3.
//
//   tavroscramble KIND SOURCE OUTPUT [KEY]
//
// KIND is 1, 2 or 3. Without KEY the key is taken from the environment
// variable TAVRO_SCRAMBLE_KEY, which keeps it out of the process list; kind 1
// also works without any key (the key byte comes from the file's first byte),
// and kind 3 then uses the installer's script key (TAVRO_SCRIPT_KEY or its
// built-in value), so that `tavroscramble 3 plain.txt sp.sqs` writes a script
// the installer reads.
// OUTPUT is replaced whole, only when everything was written.
// Exit code 0 written, 1 the source could not be read or OUTPUT written, 2 a
// usage error.
#include "tavrolib/c18_buffers.h"
#include "tavrolib/library.h"

#include "command_line.h"
#include "script/script_key.h"
#include "tool/text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

namespace cli = tavro::command_line;

const cli::Program kProgram{
    "tavroscramble",
    "Usage: tavroscramble KIND SOURCE OUTPUT [KEY]\n"
    "Scrambles SOURCE into OUTPUT with the buffer scrambling KIND (1, 2 or 3), or\n"
    "turns a scrambled file back: each kind is its own inverse. Without KEY the key\n"
    "comes from TAVRO_SCRAMBLE_KEY; kind 1 also works without a key, and kind 3\n"
    "then uses the install script key, so the installer reads what it writes.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"};

int fail(const char *message, const char *detail)
{
    return cli::failure(kProgram, std::string(message) + detail);
}

}  // namespace

int main(int argc, char **argv)
{
    if (auto code = cli::answerHelpOrVersion(kProgram, argc, argv))
        return *code;
    for (int i = 1; i < argc; ++i)
        if (cli::isOption(argv[i]))
            return cli::usageError(kProgram, std::string("unknown option ") + argv[i]);
    if (argc < 4 || argc > 5)
        return cli::usageError(kProgram, argc < 4 ? "missing arguments" : "too many arguments");
    std::string kindText = argv[1];
    if (kindText != "1" && kindText != "2" && kindText != "3")
        return cli::usageError(kProgram, "the kind must be 1, 2 or 3, not '" + kindText + "'");
    int32_t kind = kindText[0] - '0';
    const char *key = argc == 5 ? argv[4] : std::getenv("TAVRO_SCRAMBLE_KEY");
    if (kind == C18_SCRAMBLE_WIDE && (!key || !*key))
        key = tavro::setup::ScriptKey();
    if (kind != C18_SCRAMBLE_BYTE && (!key || !*key))
        return cli::usageError(kProgram, "kind 2 needs a key (KEY or TAVRO_SCRAMBLE_KEY)");
    if (!LibraryStartStop(1))
        return fail("out of memory", "");
    int result = 0;
    // The library takes file names in its code page; the arguments are UTF-8.
    const std::string source = tavro::platform::fromSystem(argv[2]);
    const std::string target = tavro::platform::fromSystem(argv[3]);
    int32_t slot = C18_OpenLoadBuffer(source.c_str(), 0, C18_SCRAMBLE_NONE, nullptr);
    if (slot == 0)
        result = fail("cannot read (missing, empty or too large): ", argv[2]);
    else if (C18_SaveBuffer(slot, target.c_str(), 0, kind, key) == 0)
        result = fail("cannot write ", argv[3]);
    C18_CloseBuffer(slot);
    LibraryStartStop(0);
    return result;
}
