// Where the library's 8-bit texts meet the system.
//
// The library keeps its texts in its code page (windows-1250 unless a
// program sets another); the system names files, users, computers, program
// arguments and environment values in UTF-8. Every platform function that
// hands a library text to the system, or brings a system text back, converts
// here and nowhere else. Stored data (INI files, the registry store, tables,
// records, scripts, logs) keeps its bytes: it never passes this boundary.
//
// Names the code page cannot hold. A system text with a character outside
// the code page (a file named in Chinese on a share) or with bytes that are
// not UTF-8 (a name left in windows-1250 bytes by an older program) keeps
// those bytes through an escape: each such byte becomes '?' followed by two
// upper-case hexadecimal digits ("中" is "?E4?B8?AD", the old byte 0xE1 is
// "?E1"). A '?' of the system text that is itself followed by two such
// digits is written "?3F". The way back turns every escape into its byte,
// so a name read from the system names the same file when it goes back, and
// never another one. A Windows file name cannot hold '?', so names the
// suite makes itself never contain an escape by accident.
//
// A code page with more than one byte per character converts its ASCII
// part; its other bytes pass unchanged and come back escaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavro::platform {

// Follows the library's code page, by its iconv name ("CP1250", "UTF-8",
// ...). False, and the conversion stays, when iconv does not know the name.
bool setSystemTextEncoding(const char *encoding);

// A library text as the system writes it (UTF-8), escapes turned back into
// their bytes.
std::string toSystem(std::string_view text);

// A system text (UTF-8) in the library's code page, with the escape above
// for what the code page cannot hold.
std::string fromSystem(std::string_view text);

// A library text converted for one system call:
//     ::open(onSystem(path), O_RDONLY)
// Holds the converted copy only when the text changes, and otherwise points
// into `text`: use it within the call's expression only.
class onSystem {
public:
    explicit onSystem(const std::string &text);
    onSystem(const onSystem &) = delete;
    onSystem &operator=(const onSystem &) = delete;

    const char *c_str() const { return text_; }
    operator const char *() const { return text_; }

private:
    std::string converted_;
    const char *text_;
};

// The environment variable `name` in the library's code page; nothing when
// it is not set.
std::optional<std::string> environmentValue(const char *name);

}  // namespace tavro::platform
