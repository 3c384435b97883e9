// National settings of the creator and the veterinary animal filter.
#include "workplace/services.h"
#include "workplace/zone/zone.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c01_zone.h"

#include <cstring>

using namespace tavro::zone;

namespace {

bool mappedCreator()
{
    return open() && state.mapped && state.created;
}

bool mappedAttached()
{
    return open() && state.mapped && !state.created;
}

}  // namespace

void C01_SetSharedNational()
{
    if (!mappedCreator())
        return;
    // Clears all four bytes of the language field before the letter goes into the first one, so
    // the bytes after the letter are always zero.
    std::memset(field(at::kNationalJazyk), 0, 4);
    uint16_t code = 0;
    char letter = tavro::hooks::languageLetter(&code);
    *field(at::kNationalJazyk) = static_cast<uint8_t>(letter);
    store16(field(at::kNationalJazykCode), code);
    uint8_t flags = 0;
    if (C00_GetCas24hod() == 1)
        flags |= kClock24;
    if (tavro::hooks::chSortsAsOneLetter())
        flags |= kChOneLetter;
    *field(at::kNationalFlags) = flags;
    *field(at::kNationalDateFormat) = static_cast<uint8_t>(C00_GetDateFormat());
    *field(at::kNationalRcIdMode) = tavro::hooks::birthNumberMode();
}

TavroBool C01_IsSharedNational()
{
    // A non-zero language letter shows that the creator has published its settings; until then an
    // attached process keeps its own.
    return mappedAttached() && *field(at::kNationalJazyk) != 0;
}

void C01_SwitchToSharedNational()
{
    if (!C01_IsSharedNational())
        return;
    // One reading of the fields: the creator may publish again meanwhile.
    auto letter = static_cast<char>(*field(at::kNationalJazyk));
    uint16_t code = load16(field(at::kNationalJazykCode));
    uint8_t flags = *field(at::kNationalFlags);
    uint8_t mode = *field(at::kNationalRcIdMode);
    uint8_t format = *field(at::kNationalDateFormat);
    tavro::hooks::setLanguage(letter, code);
    // Each setting is reset first and set again only when its flag is present, so a flag the
    // creator left clear also clears the setting here.
    C00_SetCas24hod(0);
    if (flags & kClock24)
        C00_SetCas24hod(1);
    tavro::hooks::setChSortsAsOneLetter(false);
    if (flags & kChOneLetter)
        tavro::hooks::setChSortsAsOneLetter(true);
    tavro::hooks::setBirthNumberMode(mode);
    C00_SetDateFormat(format);
}

void C01_SetSharedVetAnimFilter(int32_t value)
{
    // Only the creator writes the filter.
    if (mappedCreator())
        store32(field(at::kVetAnimFilter), static_cast<uint32_t>(value));
}

int32_t C01_GetSharedVetAnimFilter(int32_t defaultValue)
{
    // Any process other than one attached to a creator's zone gets defaultValue, and that includes
    // the creator itself.
    return mappedAttached() ? static_cast<int32_t>(load32(field(at::kVetAnimFilter))) : defaultValue;
}
