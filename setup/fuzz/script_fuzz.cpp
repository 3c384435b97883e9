// Fuzzes the install script interpreter: the statement reader and the
// execution of texts, numbers, Calc, if, goto and functions. Commands with
// effects outside the interpreter (files, settings, programs, the window,
// the system) are handed to the host, as an install runner would get them,
// and the host reads every argument of each. Endless loops end at a
// statement bound, as the runner's hand-over bound and the window's close
// end them. Checks: no crash, no write outside a variable's capacity (each
// host-owned buffer is followed by guard bytes), runs end.
#include "script/console_runner.h"
#include "script/script.h"

#include "tavrolib/library.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kCapacity = 40;
constexpr size_t kGuard = 16;

struct Guarded {
    char bytes[kCapacity + 1 + kGuard];
};

void checkGuard(const Guarded &buffer)
{
    for (size_t i = kCapacity + 1; i < sizeof buffer.bytes; ++i)
        if (buffer.bytes[i] != '#')
            std::abort();
    if (std::strlen(buffer.bytes) > static_cast<size_t>(kCapacity))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = LibraryStartStop(1) == 1;
    if (!started)
        std::abort();
    std::string text(reinterpret_cast<const char *>(data), size);
    tavro::setup::Script script;
    if (!script.open(text.data(), static_cast<int64_t>(text.size()), 64, 64))
        return 0;
    tavro::setup::DefineConsoleVariables(script);
    Guarded small{};
    std::memset(small.bytes, '#', sizeof small.bytes);
    small.bytes[0] = 0;
    int32_t cell = 0;
    script.defineStr("Small", small.bytes, kCapacity, "");
    script.defineInt("Bound", &cell, true, 0);
    script.handOverFamilies(tavro::setup::kFamilyFiles | tavro::setup::kFamilySettings |
                            tavro::setup::kFamilyPrograms | tavro::setup::kFamilyWindow |
                            tavro::setup::kFamilySystem);
    script.setStatementLimit(4000);

    for (const char *function : {"", "Init", "InstallControls", "x"}) {
        if (!script.findFunction(function))
            continue;
        for (int handOvers = 0; handOvers < 200; ++handOvers) {
            const char *command = script.run();
            if (!command || !*command)
                break;
            size_t read = std::strlen(script.argRaw(-1, nullptr));
            for (int32_t n = 0; n < script.argCount(); ++n)
                read += std::strlen(script.argText(n)) + static_cast<uint32_t>(script.argInt(n) & 1);
            if (read > 1033 + 100 * 1025)
                std::abort();
            if (handOvers == 150)
                script.setState(2);
        }
        script.setState(0);
        checkGuard(small);
    }
    script.close();
    return 0;
}
