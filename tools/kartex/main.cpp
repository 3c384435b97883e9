// kartex, the stand-in database program.
//
//   kartex [--patients FILE] [--patient N] [--workplace NAME] [--user NAME]
//          [--database FOLDER]
//
// Holds the database program's running mark, creates the workplace's zone
// first, keeps the current patient in the header's patient part, publishes
// the national settings, workplace, user and database path, and answers the
// satellites' messages. One line on standard output for everything it does and every
// message it receives:
//
//   ready WINDOW                   the zone is held, the window registered
//   patient N SURNAME              patient N (1 = first) is the current one
//   received CODE                  an application message without its own line
//   satellite ready                a satellite registered (code 80)
//   notice CODE TEXT               a text for the user (10, 11, 12); it is
//                                  taken, so the zone's message text is empty
//   refresh X VARIANT              a satellite saved or deleted (100..109)
//   shown                          a satellite asked for the program (92)
//   change                         another program changed the zone's data
//   record TYPE DATE TIME [saved|not saved]
//                                  a record of the patient is the current one
//   started PID | cannot start PROGRAM
//                                  a satellite was started with "/dex"
//
// Commands on standard input, one a line: "patient N" makes patient N the
// current one and tells every registered satellite (code 73); "record TYPE
// YYYYMMDD HHMMSS [FILE]" makes that record of the current patient the
// current one (letter "a"), stores the bytes of FILE as its data when a file
// is given, and tells the satellites (code 74); "start PROGRAM [ARG]..."
// starts a satellite with "/dex" after the arguments, without waiting for
// it; "quit" ends.
// The end of input leaves it running until it is terminated.
//
// Exit codes: 0 done, 1 a bad patients file or no such patient, 2 a usage
// error, 3 another database program runs, 4 the zone could not be created
// (another program holds it).
#include "patients.h"

#include "command_line.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c01_zone.h"
#include "tavrolib/c02_appcontrol.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c05_database.h"
#include "tavrolib/c06_records.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/tavro_text.h"
#include "tavrolib/tavro_windows.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// An argument as the system gives it (UTF-8) in the library's code page.
std::string libraryText(const char *argument)
{
    std::string text(std::strlen(argument) * 3 + 1, '\0');
    text.resize(static_cast<std::size_t>(Tavro_NameFromSystem(argument, text.data(), static_cast<int32_t>(text.size()))));
    return text;
}

constexpr uint8_t kAppId = 1;
constexpr const char *kRunningMark = "TAVRO_DB_IS_RUNNING2";
constexpr int kLogNumber = 9000;
constexpr int32_t kPatientPart = 1;

volatile std::sig_atomic_t stopRequested = 0;

struct Program {
    std::vector<kartex::Patient> patients;
    TavroWindow window = 0;
};

void say(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    C16_ErrWatch(kLogNumber, line.c_str(), 4, 0, 1, 0);
}

// Makes patient `number` (1 = first) the current one and tells every
// registered satellite.
bool choosePatient(Program &program, std::size_t number)
{
    if (number < 1 || number > program.patients.size())
        return false;
    const kartex::Patient &p = program.patients[number - 1];
    C03_HlavickaClear(kPatientPart);
    C03_PutPacientJmenoRC(p.surname.c_str(), p.firstName.c_str(), p.birthNumber.c_str(), 0);
    C01_SetChange(1);
    say("patient " + std::to_string(number) + " " + p.surname);
    const uint8_t patientChange = static_cast<uint8_t>(C05_GetMsgs_PatientChange(0));
    for (int32_t slot = 0; slot < C01_GetMaxRegApps(); ++slot)
        if (TavroWindow satellite = C01_GetRunningAppHWnd(slot))
            C01_SendAppWM(satellite, patientChange);
    return true;
}

// Makes record `type` at `date` `time` of the current patient the current
// record; with `file` its bytes become the record's data in the database.
void chooseRecord(const std::string &type, int32_t date, int32_t time, const std::string &file)
{
    C03_HlavickaClear(2);
    C03_StrPutHlav(type.c_str(), C03_ITEM_RECORD_TYPE);
    C03_CPutHlav('a', C03_ITEM_RECORD_LETTER);
    C03_SetRecordTimeEx(date, time, 0);
    std::string line = "record " + type + " " + std::to_string(date) + " " + std::to_string(time);
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool saved = in.good() || in.eof() ? C06_SaveBufferToDataBase(0, data.data(), int32_t(data.size()), 0,
                                                                           'a', type.c_str(), 0)
                                                 : false;
        line += saved ? " saved" : " not saved";
    }
    C01_SetChange(1);
    say(line);
    const uint8_t recordChange = static_cast<uint8_t>(C05_GetMsgs_RecordChange(0));
    for (int32_t slot = 0; slot < C01_GetMaxRegApps(); ++slot)
        if (TavroWindow satellite = C01_GetRunningAppHWnd(slot))
            C01_SendAppWM(satellite, recordChange);
}

// Starts a satellite for the current record: the words with "/dex" after
// them, each quoted, started directly (never through a shell).
void startSatellite(const std::vector<std::string> &words)
{
    std::string commandLine;
    for (const std::string &word : words)
        commandLine += "\"" + libraryText(word.c_str()) + "\" ";
    commandLine += "/dex";
    TavroProcess process = 0;
    TavroWindow window = 0;
    if (C02_ApplRun4(commandLine.c_str(), 0, &process, &window, 0, nullptr, 0) == 1)
        say("started " + std::to_string(process));
    else
        say("cannot start " + words.front());
}

std::vector<std::string> splitWords(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The application messages of the satellites.
void answer(Program &program, intptr_t code)
{
    if (C05_GetMsgs_NewAppReady(code)) {
        say("satellite ready");
    } else if (C05_GetMsgs_Upozorneni(code) || C05_GetMsgs_Varovani(code) || C05_GetMsgs_Napomenuti(code)) {
        say("notice " + std::to_string(code) + " " + C01_GetAppWMString());
        C05_MsgResetWMString();
    } else if (C05_GetMsgs_DbShow(code)) {
        C02_ApplActivate2(program.window, 0);
        say("shown");
    } else if (code >= 100 && code <= 109) {
        TavroBool variant = 0;
        const int32_t x = static_cast<int32_t>(code >= 105 ? code - 105 : code - 100);
        C05_GetMsgs_DbDataActionX(code, x, &variant);
        say("refresh " + std::to_string(x) + " " + std::to_string(variant));
    } else {
        say("received " + std::to_string(code));
    }
}

TavroBool windowProc(void *context, TavroWindow, uint32_t message, uintptr_t wParam, intptr_t lParam,
                     intptr_t *result)
{
    if (message != C01_GetMsgIdent())
        return 0;
    if (C01_GetMsgSpec_AppMsg(wParam))
        answer(*static_cast<Program *>(context), static_cast<int8_t>(lParam));
    else if (C01_GetMsgSpec_Change(wParam, lParam) == 4)
        say("change");
    *result = 0;
    return 1;
}

void onSignal(int)
{
    stopRequested = 1;
}

// Handles one command line; false for "quit".
bool command(Program &program, const std::string &line)
{
    if (line == "quit")
        return false;
    const std::vector<std::string> words = splitWords(line);
    if (words.empty())
        return true;
    if (words[0] == "patient" && words.size() == 2) {
        if (!choosePatient(program, std::strtoul(words[1].c_str(), nullptr, 10)))
            say("no such patient");
    } else if (words[0] == "record" && (words.size() == 4 || words.size() == 5)) {
        chooseRecord(words[1], std::atoi(words[2].c_str()), std::atoi(words[3].c_str()),
                     words.size() == 5 ? words[4] : std::string());
    } else if (words[0] == "start" && words.size() >= 2) {
        startSatellite({words.begin() + 1, words.end()});
    } else {
        say("unknown command " + words[0]);
    }
    return true;
}

void run(Program &program)
{
    std::string input;
    bool reading = true;
    while (!stopRequested) {
        pollfd fds[2] = {{Tavro_MessageFd(), POLLIN, 0}, {reading ? STDIN_FILENO : -1, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents & POLLIN)
            Tavro_DispatchMessages();
        if (!(fds[1].revents & (POLLIN | POLLHUP)))
            continue;
        char chunk[256];
        ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            reading = false;
            continue;
        }
        input.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1))
            if (!command(program, input.substr(0, end)))
                return;
    }
}

const char *option(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

namespace cli = tavro::command_line;

// Runs before the library loads (and starts): -1 when the options are good.
int checkCommandLine(int argc, char **argv)
{
    const cli::Program program{"kartex",
                               "Usage: kartex [--patients FILE] [--patient N] [--workplace NAME] [--user NAME]\n"
                               "              [--database FOLDER]\n"
                               "The stand-in database program: holds the workplace's zone with its current\n"
                               "patient and answers the satellites; commands on standard input.\n"
                               "\n"
                               "  -h, --help     show this help and exit\n"
                               "      --version  show the version and exit\n"};
    if (auto code = cli::answerHelpOrVersion(program, argc, argv))
        return *code;
    for (int i = 1; i < argc; i += 2) {
        const bool known = std::strcmp(argv[i], "--patients") == 0 || std::strcmp(argv[i], "--patient") == 0 ||
                           std::strcmp(argv[i], "--workplace") == 0 || std::strcmp(argv[i], "--user") == 0 ||
                           std::strcmp(argv[i], "--database") == 0;
        if (!known)
            return cli::usageError(program, std::string("unknown argument ") + argv[i]);
        if (i + 1 == argc)
            return cli::usageError(program, std::string(argv[i]) + " needs a value");
    }
    return -1;
}

}  // namespace

TAVRO_COMMAND_LINE_BEFORE_LIBRARY(checkCommandLine)

int main(int argc, char **argv)
{
    Program program;
    program.patients = kartex::builtInPatients();
    if (const char *file = option(argc, argv, "--patients")) {
        auto read = kartex::readPatients(file);
        if (!read) {
            std::fprintf(stderr, "kartex: no patients in %s\n", file);
            return 1;
        }
        program.patients = *read;
    }
    const char *first = option(argc, argv, "--patient");
    const std::size_t firstPatient = first ? std::strtoul(first, nullptr, 10) : 1;

    C04_PS_InitPathSystem("TAVRO", "kartex", 0, nullptr);
    C16_ErrOpen(0);
    if (C00_ApplicationIsRunning(kRunningMark, 0)) {
        std::fprintf(stderr, "kartex: another database program runs\n");
        return 3;
    }
    if (C03_HlavickaOpen(kAppId, 1, 0) != 1 || !C03_GetHlavickaDexMode()) {
        std::fprintf(stderr, "kartex: the workplace's zone is held by another program\n");
        return 4;
    }
    program.window = Tavro_WindowCreate("TKartex", "kartex", windowProc, &program);
    C01_SetOpeningAppHWnd(program.window);
    C01_SetSharedNational();
    if (const char *workplace = option(argc, argv, "--workplace"))
        C04_SetWorkplaceName(libraryText(workplace).c_str());
    if (const char *user = option(argc, argv, "--user"))
        C04_UserChange(libraryText(user).c_str());
    if (const char *database = option(argc, argv, "--database")) {
        const std::string folder = libraryText(database) + "/";
        if (!C06_SetDbPath(0, folder.c_str()))
            std::fprintf(stderr, "kartex: %s is not a database folder\n", database);
    }
    C01_SetSharedVetAnimFilter(0);

    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    say("ready " + std::to_string(program.window));
    if (!choosePatient(program, firstPatient)) {
        std::fprintf(stderr, "kartex: no patient %zu\n", firstPatient);
        return 1;
    }
    run(program);
    C16_ErrWatch(0, "Exit", 1, 0, 1, 1);
    return 0;
}
