// A private TAVRO_ROOT for one test: every special folder, the runtime folder
// and the session's shared names lie under it, and it is removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tavro::test {

class TempRoot {
public:
    TempRoot()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavro-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        const char *old = std::getenv("TAVRO_ROOT");
        hadOld_ = old != nullptr;
        if (hadOld_)
            old_ = old;
        setenv("TAVRO_ROOT", path_.c_str(), 1);
    }
    ~TempRoot()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        if (hadOld_)
            setenv("TAVRO_ROOT", old_.c_str(), 1);
        else
            unsetenv("TAVRO_ROOT");
    }
    TempRoot(const TempRoot &) = delete;
    TempRoot &operator=(const TempRoot &) = delete;

    const std::string &path() const { return path_; }

private:
    std::string path_;
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace tavro::test
