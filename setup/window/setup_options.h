// The program parameters of `setup`, read from the library's command-line
// store (values follow the colon without a blank):
//
//   /mtol: /mtol@: /mtolex: /mtolex@:   language-file conversion of a source
//   /dbgpath:FOLDER /path:FOLDER         the application folder (/path: wins,
//                                        and suppresses the uninstall relaunch)
//   /uninstall  /debug  /deldel  /test   modes
//   /sfile:NAME                          the script file (default sp.sqs)
//   /lang:L                              the language letter; no language choice
//   /$i:N                                restart phase (read by the runner)
//   /x0:N /y0:N                          window position, values above 0
//   /auto                                unattended: every page is confirmed
//                                        as it stands and every question
//                                        answered yes; also when the
//                                        environment has TAVRO_SETUP_AUTO=1
//   /> /qqq                              the development conversion of a plain
//                                        script; the restart shortcut's mark
//
// Besides them the library reads "/debug2", "/debug3", "/@inimod:",
// "/@noinimod", "/psim:" and "/psia:" from the same store. Any other word
// that begins with a slash and is not a path is a usage error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::setup::window {

struct SetupOptions {
    bool uninstall = false;
    bool debug = false;
    bool deldel = false;
    bool test = false;
    bool unattended = false;  // "/auto" or TAVRO_SETUP_AUTO=1
    bool pathGiven = false;  // "/path:" (the relaunched copy)
    std::string appFolder;   // from "/path:" or "/dbgpath:", with a trailing separator; empty: none
    char language = 0;       // from "/lang:"; 0 when not given
    int32_t x0 = 0, y0 = 0;  // 0: not given
    bool positionGiven = false;

    static SetupOptions FromCommandLine();
};

// The environment variable that asks for the unattended run mode; "/auto"
// sets it for the programs setup starts (the uninstalling copy).
inline constexpr const char *kUnattendedVariable = "TAVRO_SETUP_AUTO";

// Whether `word`, one parameter of the command line, begins with a switch
// setup or its library reads (letter case ignored; the store also takes a
// longer word that begins with a switch, "/debug2" for "/debug").
bool IsKnownSwitch(std::string_view word);

// The slash switch setup does not know in `word`, or an empty text: a word
// that begins with '/', names no switch above and is no path (a path has a
// second '/' before any ':', or names something that exists).
std::string UnknownSwitch(const char *word);

// The letter of "/lang:" in the command-line store, 0 when not given.
char LanguageParameter();

}  // namespace tavro::setup::window
