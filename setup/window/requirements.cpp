/*
 * Reads the requirements from the "PCREQ" section of a definition file, raising any value below
 * its floor to that floor and logging it. CheckComputer starts the measured values as a copy of
 * the required ones and lets C00_ComparePcPower fill them in. When the library leaves both
 * resolution fields at zero, it takes the screen from the primary screen instead. The three text
 * builders format the panel texts from language texts and these values; MeasuredText divides by
 * the required performance, so it must come after ReadPcRequirements has raised that value to at
 * least 1.
 */
#include "window/requirements.h"

#include "tavrolib/c00_system.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c15_ini.h"
#include "tavrolib/c16_errors.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace tavro::setup::window {

namespace {

// The attribute lets the compiler check the arguments against the pattern; text longer than 2047
// characters is cut by vsnprintf.
std::string format(const char *pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *pattern, ...)
{
    char text[2048];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

std::string tx(int32_t number) { return C07_Tx(number); }

// On a value below `lowest`, logs a warning with the value read and the value used, then stores
// `lowest`; for example RelPerform=0 becomes 1.
void readValue(TavroIni *ini, const char *key, int32_t *value, int32_t lowest)
{
    C15_IniReadWrite(ini, "PCREQ", key, value, TAVRO_INI_INT, 0, nullptr);
    if (*value >= lowest)
        return;
    C16_ErrWatch(0, format("Computer requirements: %s=%d is no requirement, taken as %d", key, *value, lowest).c_str(),
                 C16_LEVEL_WARNING, 0, 1, 1);
    *value = lowest;
}

}  // namespace

// When the file cannot be opened, the defaults of PcValues are returned and nothing is logged.
PcValues ReadPcRequirements(const std::string &dfxFile)
{
    PcValues values;
    TavroIni ini = nullptr;
    if (!C15_IniOpen(&ini, dfxFile.c_str()))
        return values;
    // Performance has a floor of 1 because MeasuredText divides by it; every other value has a
    // floor of 0.
    readValue(&ini, "RelPerform", &values.performance, 1);
    readValue(&ini, "RamKB", &values.ramKb, 0);
    readValue(&ini, "FreeHdKB", &values.freeHdKb, 0);
    readValue(&ini, "ScrResX", &values.resX, 0);
    readValue(&ini, "ScrResY", &values.resY, 0);
    readValue(&ini, "ScrColDepthBits", &values.depthBits, 0);
    C15_IniClose(&ini);
    return values;
}

PcCheck CheckComputer(const PcValues &required)
{
    // The measured values start as a copy of the required ones, so any field the library leaves
    // alone reads as exactly met.
    PcCheck check{required, required, false};
    PcValues &m = check.measured;
    // Received from the library but not used in the check.
    int32_t freeMemory = 0;
    int32_t result = C00_ComparePcPower(&m.performance, &m.ramKb, &freeMemory, &m.freeHdKb, nullptr, &m.resX,
                                        &m.resY, &m.depthBits);
    // Only a negative result from the library counts as a shortfall.
    check.shortfall = result < 0;
    // The library does not see the screen; the window system does.
    if (QScreen *screen = QGuiApplication::primaryScreen(); screen && m.resX == 0 && m.resY == 0) {
        m.resX = screen->geometry().width();
        m.resY = screen->geometry().height();
        m.depthBits = screen->depth();
        check.shortfall = check.shortfall || m.resX < required.resX || m.resY < required.resY ||
                          m.depthBits < required.depthBits;
    }
    return check;
}

std::string CriteriaText()
{
    return format("%s\n\n%s:\n%s:\n%s:\n%s:\n%s:", tx(111).c_str(), tx(112).c_str(), tx(113).c_str(),
                  tx(114).c_str(), tx(115).c_str(), tx(116).c_str());
}

std::string RequiredText(const PcValues &r)
{
    const std::string before = tx(120);
    const char *b = before.c_str();
    // Performance is always printed as 100 %, because the required value is the reference. Sizes
    // go from KB to MB by integer division, so 8000 KB prints as 7 MB.
    return format("%s\n\n%s %u %%\n%s %u MB\n%s %u MB\n%s %ux%u\n%s %u %s", tx(117).c_str(), b, 100u, b,
                  static_cast<unsigned>(r.ramKb) / 1024, b, static_cast<unsigned>(r.freeHdKb) / 1024, b,
                  static_cast<unsigned>(r.resX), static_cast<unsigned>(r.resY), b,
                  static_cast<unsigned>(r.depthBits), tx(119).c_str());
}

std::string MeasuredText(const PcCheck &check)
{
    const PcValues &m = check.measured;
    // The reference falls back to 1 when it is not positive. The product is taken in 64 bits, so
    // that multiplying by 100 cannot overflow; for example a measured 3 against a required 2 gives
    // 150 %.
    const int64_t reference = check.required.performance > 0 ? check.required.performance : 1;
    const auto performance = static_cast<unsigned>(static_cast<int64_t>(m.performance) * 100 / reference);
    return format("%s\n\n%u %%\n%u MB\n%u MB\n%ux%u\n%u %s", tx(118).c_str(), performance,
                  static_cast<unsigned>(m.ramKb) / 1024, static_cast<unsigned>(m.freeHdKb) / 1024,
                  static_cast<unsigned>(m.resX), static_cast<unsigned>(m.resY), static_cast<unsigned>(m.depthBits),
                  tx(119).c_str());
}

}  // namespace tavro::setup::window
