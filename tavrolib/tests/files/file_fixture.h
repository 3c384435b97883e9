// A temporary TAVRO_ROOT with a working folder, and small helpers to lay
// out files in it and look at them.
#pragma once

#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <utime.h>

namespace tavro::test {

class FileFixture : public ::testing::Test {
protected:
    FileFixture() { makeFolders(dir); }

    // `name` relative to the working folder.
    std::string at(const std::string &name) const { return dir + "/" + name; }

    // Writes `content` to `name`, creating its folders.
    std::string write(const std::string &name, const std::string &content)
    {
        std::string path = at(name);
        makeFolders(path.substr(0, path.rfind('/')));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return path;
    }

    std::string folder(const std::string &name)
    {
        makeFolders(at(name));
        return at(name);
    }

    static std::string read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    static bool exists(const std::string &path)
    {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0;
    }

    static bool readOnly(const std::string &path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
    }

    static void makeReadOnly(const std::string &path) { ::chmod(path.c_str(), 0444); }

    // Sets the last-write time to `seconds` after the epoch.
    static void setWriteTime(const std::string &path, time_t seconds)
    {
        struct utimbuf times {seconds, seconds};
        ::utime(path.c_str(), &times);
    }

    static void makeFolders(const std::string &path)
    {
        for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
            ::mkdir(path.substr(0, at).c_str(), 0777);
            if (at == std::string::npos)
                break;
        }
    }

    TempRoot root;
    std::string dir = root.path() + "/work";
};

}  // namespace tavro::test
