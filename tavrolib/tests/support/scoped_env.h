// Environment variables changed for one test and put back afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavro::test {

class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;
    ~ScopedEnv()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

    // The first set or unset of a name records its old value; later ones keep that first record.
    void set(const std::string &name, const std::string &value)
    {
        remember(name);
        setenv(name.c_str(), value.c_str(), 1);
    }

    void unset(const std::string &name)
    {
        remember(name);
        unsetenv(name.c_str());
    }

private:
    // Only the value from before the first change is kept, so the destructor restores the state
    // from before this object touched the name.
    void remember(const std::string &name)
    {
        for (const auto &entry : saved_)
            if (entry.first == name)
                return;
        // A null result means the variable was unset, and the destructor then unsets it again.
        const char *old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace tavro::test
