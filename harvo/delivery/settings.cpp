/*
 * Reads the delivery settings through the layered text and number lookups under one key and site
 * section, and parses the server setting into scheme, host, port and folder. deliverySettings
 * takes the separate folder, port and TLS values first, lets parseServer fill in what the server
 * text carries, then puts the nonzero or non-empty separate values back on top. A server text that
 * fails to parse yields default settings, which name no server and so count as not configured.
 */
#include "delivery/settings.h"

#include "tool/settings.h"
#include "tool/text.h"

#include <charconv>
#include <optional>

namespace harvo {

namespace {

constexpr const char *kKey = "SOFTWARE\\TAVRO\\harvo";

// The site's values are in section [harvo] of the site settings.
constexpr const char *kSiteSection = "harvo";

std::string textSetting(const char *name)
{
    // An absent value reads as empty text, so callers cannot tell an unset value from an empty
    // one.
    return tavro::ini::layeredText(kKey, name, kSiteSection).value_or(std::string());
}

std::optional<uint32_t> numberSetting(const char *name)
{
    return tavro::ini::layeredNumber(kKey, name, kSiteSection);
}

}  // namespace

uint16_t DeliverySettings::portOrDefault() const
{
    // A nonzero port, from FtpPort or the server text, is used as it is; 0 falls back to the
    // scheme's standard port.
    if (port != 0)
        return port;
    switch (scheme) {
    case Scheme::Sftp:
        return 22;
    case Scheme::Https:
        return 443;
    case Scheme::Ftp:
        break;
    }
    return 21;
}

const char *schemeName(Scheme scheme)
{
    switch (scheme) {
    case Scheme::Sftp:
        return "SFTP";
    case Scheme::Https:
        return "HTTPS";
    case Scheme::Ftp:
        break;
    }
    return "FTP";
}

bool parseServer(const std::string &text, DeliverySettings &settings)
{
    // Cleared first so that every false return leaves no server and configured() is false.
    settings.server.clear();
    std::string rest = text;
    // Without "://" the scheme is left as it stood, so a plain host keeps the default FTP.
    if (const std::size_t mark = text.find("://"); mark != std::string::npos) {
        const std::string scheme = text.substr(0, mark);
        if (scheme == "ftp") {
            settings.scheme = Scheme::Ftp;
        } else if (scheme == "ftps") {
            settings.scheme = Scheme::Ftp;
            settings.requireTls = true;
        } else if (scheme == "sftp") {
            settings.scheme = Scheme::Sftp;
        } else if (scheme == "https") {
            settings.scheme = Scheme::Https;
        } else {
            return false;
        }
        rest = text.substr(mark + 3);
    }
    const std::size_t slash = rest.find('/');
    std::string host = rest.substr(0, slash);
    if (slash != std::string::npos && rest.size() > slash + 1)
        settings.folder = rest.substr(slash + 1);
    // "[v6 address]:port", "host:port"; a bare v6 address has several colons.
    std::string port;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string::npos)
            return false;
        if (host.size() > close + 1) {
            if (host[close + 1] != ':')
                return false;
            port = host.substr(close + 2);
        }
        host = host.substr(1, close - 1);
    } else if (const std::size_t colon = host.find(':');
               colon != std::string::npos && host.find(':', colon + 1) == std::string::npos) {
        // Exactly one colon splits host and port, as in "host:2121"; with two or more the whole
        // text stays the host, as in a bare "fe80::1".
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (!port.empty()) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The whole port text must be digits in 1..65535; "21x", "0" and "70000" all fail, and the
        // server stays cleared.
        if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
            return false;
        settings.port = static_cast<uint16_t>(value);
    }
    settings.server = host;
    return true;
}

DeliverySettings deliverySettings()
{
    DeliverySettings settings;
    settings.folder = textSetting("FtpFolder");
    if (const auto port = numberSetting("FtpPort"); port && *port > 0 && *port <= 65535)
        settings.port = static_cast<uint16_t>(*port);
    settings.requireTls = numberSetting("FtpRequireTls").value_or(0) == 1;
    // Saved before parsing because parseServer may overwrite folder and port with the server
    // text's own.
    const std::string folder = settings.folder;
    const uint16_t port = settings.port;
    if (!parseServer(textSetting("FtpServer"), settings))
        return {};
    // The separate values win over what the server setting carries.
    if (!folder.empty())
        settings.folder = folder;
    if (port != 0)
        settings.port = port;
    settings.user = textSetting("FtpUser");
    settings.password = textSetting("FtpPassword");
    settings.keyFile = textSetting("SshKeyFile");
    settings.knownHosts = textSetting("SshKnownHosts");
    // Only an empty known-hosts setting falls back to HOME; with HOME unset it stays empty.
    if (settings.knownHosts.empty())
        if (const auto home = tavro::platform::environmentValue("HOME"))
            settings.knownHosts = *home + "/.ssh/known_hosts";
    settings.caFile = textSetting("CaFile");
    // Values outside 1..3600 seconds keep the default of 30.
    if (const auto timeout = numberSetting("FtpTimeout"); timeout && *timeout > 0 && *timeout <= 3600)
        settings.timeoutSeconds = static_cast<int>(*timeout);
    return settings;
}

}  // namespace harvo
