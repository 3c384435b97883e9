#include "platform/user_accounts.h"

#include "platform/read_file.h"
#include "platform/system_text.h"

#include <algorithm>
#include <charconv>
#include <pwd.h>

namespace tavro::platform {

namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Sets `uid` when the whole of `value` is a decimal number.
bool readUid(std::string_view value, uint32_t &uid)
{
    uint32_t number = 0;
    const char *end = value.data() + value.size();
    auto [at, error] = std::from_chars(value.data(), end, number);
    if (error != std::errc() || at != end || value.empty())
        return false;
    uid = number;
    return true;
}

}  // namespace

std::vector<UserAccount> userAccounts()
{
    std::vector<UserAccount> accounts;
    // getpwent walks every source of the name service (files, LDAP, ...);
    // the walk is one per process, and the library runs on one thread.
    setpwent();
    while (const passwd *entry = getpwent()) {
        if (!entry->pw_name || !*entry->pw_name)
            continue;
        std::string name = fromSystem(entry->pw_name);
        // A name listed by two sources is one account: the first counts.
        if (std::none_of(accounts.begin(), accounts.end(), [&](const UserAccount &a) { return a.name == name; }))
            accounts.push_back({std::move(name), static_cast<uint32_t>(entry->pw_uid)});
    }
    endpwent();
    return accounts;
}

PeopleUids parsePeopleUids(std::string_view loginDefs)
{
    PeopleUids range;
    while (!loginDefs.empty()) {
        const auto end = loginDefs.find('\n');
        std::string_view line = trimmed(loginDefs.substr(0, end));
        loginDefs = end == std::string_view::npos ? std::string_view() : loginDefs.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const auto gap = line.find_first_of(kBlanks);
        if (gap == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, gap), value = trimmed(line.substr(gap));
        if (key == "UID_MIN")
            readUid(value, range.first);
        else if (key == "UID_MAX")
            readUid(value, range.last);
    }
    return range;
}

PeopleUids peopleUids()
{
    return parsePeopleUids(readWholeFile("/etc/login.defs"));
}

}  // namespace tavro::platform
