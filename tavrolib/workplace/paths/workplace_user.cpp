// Module C04: the workplace and its current user, the user's access mode, and
// the names of the computer and of the system user.
#include "tavrolib/c04_paths.h"

#include "core/text/ansi.h"
#include "workplace/start_stop.h"
#include "core/frame/result_buffer.h"
#include "platform/account_names.h"
#include "workplace/paths/workplace_names.h"
#include "platform/lasting.h"
#include "workplace/zone/zone.h"

#include <cstring>
#include <optional>

using tavro::text::view;
using tavro::zone::kZoneNameLength;
using tavro::zone::ZoneName;

namespace {

constexpr std::size_t kMaxName = 100;
// Number of bits in the access mode; bitValue gives 0 for a bit outside 0..31, so such a bit
// neither changes nor tests anything.
constexpr int32_t kBits = 32;
constexpr std::size_t kMaxInfo = 410;

// Read at the first call of names(), or again each time readComputerAndUserNames runs.
struct SystemNames {
    bool read = false;
    std::string computer;
    std::string user;
};

tavro::platform::Lasting<SystemNames> systemNames;
// The access mode is kept here, not in the zone, and each C04_UserChange resets it to 0.
int32_t accessMode = 0;

void readSystemNames()
{
    systemNames->computer = tavro::platform::computerName().substr(0, kMaxName);
    systemNames->user = tavro::platform::loginName().substr(0, kMaxName);
    systemNames->read = true;
}

const SystemNames &names()
{
    if (!systemNames->read)
        readSystemNames();
    return *systemNames;
}

// The name in the zone's field; nothing while the zone is closed.
std::optional<std::string> zoneName(ZoneName which)
{
    const char *field = tavro::zone::zoneNameField(which);
    if (!field)
        return std::nullopt;
    // strnlen stops at kZoneNameLength, so a field without a terminator still gives at most that
    // many characters.
    return std::string(field, strnlen(field, kZoneNameLength));
}

void setZoneName(ZoneName which, const char *name)
{
    char *field = tavro::zone::zoneNameField(which);
    if (!field)
        return;
    // The name is cut to kZoneNameLength characters, which leaves the last byte of the field for
    // the terminator.
    std::string_view text = tavro::text::cut(view(name), kZoneNameLength);
    text.copy(field, text.size());
    field[text.size()] = '\0';
}

const char *deliverName(tavro::ResultBuffer<kZoneNameLength> &out, ZoneName which)
{
    std::optional<std::string> name = zoneName(which);
    // Null rather than an empty text while the zone is closed, so callers can tell a closed zone
    // from an unset name.
    return name ? out.set(*name) : nullptr;
}

uint32_t bitValue(int32_t bit)
{
    return bit >= 0 && bit < kBits ? 1u << bit : 0u;
}

}  // namespace

namespace tavro::pathsys {

const std::string &computerName()
{
    return names().computer;
}

const std::string &systemUserName()
{
    return names().user;
}

std::string currentUser()
{
    return zoneName(ZoneName::User).value_or(std::string());
}

}  // namespace tavro::pathsys

namespace tavro::lifecycle {

void clearCurrentUser()
{
    // Going through C04_UserChange also rebuilds the user INI file and clears the access mode.
    C04_UserChange("");
}

void readComputerAndUserNames()
{
    readSystemNames();
}

}  // namespace tavro::lifecycle

void C04_SetWorkplaceName(const char *name)
{
    setZoneName(ZoneName::Workplace, name);
}

const char *C04_GetWorkplaceName(void)
{
    static tavro::ResultBuffer<kZoneNameLength> result;
    return deliverName(result, ZoneName::Workplace);
}

void C04_UserChange(const char *name)
{
    setZoneName(ZoneName::User, name);
    // The INI file's name includes the user, so it is rebuilt for the new user.
    C04_SetUserIniFile("ini");
    accessMode = 0;
}

const char *C04_GetUserName(void)
{
    static tavro::ResultBuffer<kZoneNameLength> result;
    return deliverName(result, ZoneName::User);
}

int32_t C04_SetUserAccessMode(int32_t mode)
{
    accessMode = mode;
    return accessMode;
}

int32_t C04_GetUserAccessMode(void)
{
    if (tavro::pathsys::currentUser().empty())
        accessMode = static_cast<int32_t>(static_cast<uint32_t>(accessMode) | C04_ACCESS_NO_USER);
    return accessMode;
}

int32_t C04_SetUserAccessModeFlag(int32_t bit, TavroBool on)
{
    uint32_t mode = static_cast<uint32_t>(accessMode);
    // Example: mode 0b0101 with bit 1 on gives 0b0111; with bit 2 off it gives 0b0001.
    mode = (on & 1) ? mode | bitValue(bit) : mode & ~bitValue(bit);
    accessMode = static_cast<int32_t>(mode);
    return accessMode;
}

TavroBool C04_GetUserAccessModeFlag(int32_t bit)
{
    // Reading through C04_GetUserAccessMode means that testing any flag without a current user
    // also sets C04_ACCESS_NO_USER.
    return (static_cast<uint32_t>(C04_GetUserAccessMode()) & bitValue(bit)) != 0 ? 1 : 0;
}

const char *C04_GetWorkplaceUserInfo(const char *prefix, const char *middle, const char *suffix)
{
    static tavro::ResultBuffer<kMaxInfo> result;
    std::string workplace = zoneName(ZoneName::Workplace).value_or(std::string());
    std::string user = tavro::pathsys::currentUser();
    std::string text;
    // Example: prefix "[", middle " / ", suffix "]", workplace "W1" and user "u" give "[W1 / u]";
    // with one name the middle is left out ("[W1]"); with neither the result is empty.
    if (!workplace.empty() && !user.empty())
        text = std::string(view(prefix)) + workplace + std::string(view(middle)) + user + std::string(view(suffix));
    else if (!workplace.empty() || !user.empty())
        text = std::string(view(prefix)) + workplace + user + std::string(view(suffix));
    return result.set(text);
}
