/*
 * Reads the report's FTP delivery settings from the registry store. Each value is looked up in the
 * user's key before the machine's. Numbers are kept only when they are in range; otherwise the
 * struct's defaults stay.
 */
#include "delivery/ftp_settings.h"

#include "tavrolib/c17_registry.h"

#include <optional>

namespace harvo {

namespace {

constexpr const char *kKey = "SOFTWARE\\TAVRO\\harvo";

std::string textSetting(const char *name)
{
    // The first root whose lookup succeeds wins, and the value is read into a 1024-byte buffer.
    // When neither root has it, the result is empty.
    for (TavroRegRoot root : {TAVRO_HKEY_CURRENT_USER, TAVRO_HKEY_LOCAL_MACHINE}) {
        char value[1024] = {};
        if (C17_GetRegistryItemStr(root, kKey, name, value, sizeof value))
            return value;
    }
    return {};
}

std::optional<uint32_t> numberSetting(const char *name)
{
    for (TavroRegRoot root : {TAVRO_HKEY_CURRENT_USER, TAVRO_HKEY_LOCAL_MACHINE}) {
        TavroBool found = 0;
        const uint32_t value = C17_GetRegistryItemDWord(root, kKey, name, &found);
        if (found)
            return value;
    }
    return std::nullopt;
}

}  // namespace

FtpSettings ftpSettings()
{
    FtpSettings settings;
    settings.server = textSetting("FtpServer");
    settings.folder = textSetting("FtpFolder");
    settings.user = textSetting("FtpUser");
    settings.password = textSetting("FtpPassword");
    // Out-of-range numbers keep the defaults: FtpPort 70000 leaves 21, and FtpTimeout 0 or 7200
    // leaves 30. An out-of-range user value is not replaced by the machine's, because the lookup
    // stops at the first value found.
    if (const auto port = numberSetting("FtpPort"); port && *port > 0 && *port <= 65535)
        settings.port = static_cast<uint16_t>(*port);
    // Only exactly 1 requires TLS; 2 or a missing value does not.
    settings.requireTls = numberSetting("FtpRequireTls").value_or(0) == 1;
    if (const auto timeout = numberSetting("FtpTimeout"); timeout && *timeout > 0 && *timeout <= 3600)
        settings.timeoutSeconds = static_cast<int>(*timeout);
    return settings;
}

}  // namespace harvo
