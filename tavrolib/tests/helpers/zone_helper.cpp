// A second (and third) program of the zone tests. It starts the library,
// pumps its window messages and answers one line per command line on stdin:
//   open NAME SIZE APPID SHARED PRIVATE   "MODE LEN SHARED PRIVATE"
//   close | window | pid                   result, new window, process id
//   register SLOT [N]                      registers its window N (0: the first)
//   getint|setint POS [VALUE], getstr|setstr POS [TEXT]
//   setprivate|setreadonly|getprivate ON, getchange SLOT [CLEAR]
//   toprivate|toshared|clearshared|clearprivate FIRST LAST
//   setnational | national | vet | setvet VALUE | dbpath I | setdbpath I TEXT
//   post ON | transmit | workplace
//   raw NAME SIZE WORD0     maps NAME as a plain segment of SIZE bytes whose
//                           first four bytes are WORD0 (a zone of another
//                           program), "held" or "failed"
//   block                   "blocked", then handles nothing until the next
//                           line arrives, then "released"
// Its windows log every application message into the zone: int 0 counts
// them, int 1 + n holds the window, int 32 + n wParam * 1000 + lParam.
//
//   tavro_zone_helper --register-later NAME MS
// opens zone NAME (64 bytes, AppId 7) and after MS milliseconds registers a
// second window in slot 0; it runs until it is closed or killed.
#include "platform/shared_memory.h"
#include "workplace/services.h"
#include "workplace/zone/zone.h"
#include "platform/wait.h"
#include "platform/window_messages.h"
#include "platform/windows.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c01_zone.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/library.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tavro::platform;

std::vector<WindowHandle> windows;
bool quit = false;

std::optional<int64_t> logMessage(WindowHandle self, const Message &m)
{
    if (m.number == C01_GetMsgIdent()) {
        int32_t n = C01_GetInt(0, 1);
        C01_SetInt(1 + n, 1, static_cast<int32_t>(self));
        C01_SetInt(32 + n, 1, static_cast<int32_t>(m.wParam * 1000 + m.lParam));
        C01_SetInt(0, 1, n + 1);
        return 0;
    }
    if (m.number == kSystemCommandMessage && m.wParam == static_cast<uint64_t>(SystemCommand::Close))
        quit = true;
    return std::nullopt;
}

WindowHandle newWindow()
{
    WindowHandle handle = createWindow({"ZoneHelper", "Zone helper"}, logMessage).handle;
    if (handle)
        windows.push_back(handle);
    return handle;
}

void pump(int timeoutMs)
{
    pollfd fd{messageFd(), POLLIN, 0};
    ::poll(&fd, 1, timeoutMs);
    dispatchMessages();
}

SharedMemory raw;

std::string run(const std::string &line)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    auto number = [&in] {
        long long v = 0;
        in >> v;
        return v;
    };
    auto rest = [&in] {
        std::string text;
        std::getline(in >> std::ws, text);
        return text;
    };
    auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    if (command == "open") {
        std::string name;
        in >> name;
        int32_t size = static_cast<int32_t>(number());
        auto appId = static_cast<uint8_t>(number());
        TavroBool shared = static_cast<TavroBool>(number());
        TavroBool priv = static_cast<TavroBool>(number());
        void *data = nullptr;
        int32_t mode = C01_OpenShRam(&data, size, &shared, &priv, name.c_str(), appId);
        return std::to_string(mode) + " " + std::to_string(C01_GetLen()) + " " + flag(shared) + " " + flag(priv);
    }
    if (command == "close")
        return flag(C01_CloseShRam());
    if (command == "window")
        return std::to_string(newWindow());
    if (command == "pid")
        return std::to_string(::getpid());
    if (command == "register") {
        int32_t slot = static_cast<int32_t>(number());
        std::size_t index = static_cast<std::size_t>(number());
        C01_SetRunningAppHWnd(index < windows.size() ? windows[index] : 0, slot);
        return std::to_string(C01_GetRunningAppHWnd(slot));
    }
    if (command == "getint")
        return std::to_string(C01_GetInt(static_cast<int32_t>(number()), 0));
    if (command == "setint") {
        int32_t pos = static_cast<int32_t>(number());
        return flag(C01_SetInt(pos, 0, static_cast<int32_t>(number())));
    }
    if (command == "getstr") {
        const char *text = C01_GetString(static_cast<int32_t>(number()), 0);
        return text ? std::string("=") + text : "null";
    }
    if (command == "setstr") {
        int32_t pos = static_cast<int32_t>(number());
        return flag(C01_SetString(pos, 0, rest().c_str(), 0));
    }
    if (command == "setprivate")
        return flag(C01_SetPrivate(static_cast<TavroBool>(number())));
    if (command == "setreadonly")
        return flag(C01_SetReadOnly(static_cast<TavroBool>(number())));
    if (command == "getprivate")
        return flag(C01_GetPrivate(static_cast<TavroBool>(number())));
    if (command == "getchange") {
        int32_t slot = static_cast<int32_t>(number());
        return flag(C01_GetChange(static_cast<TavroBool>(number()), slot));
    }
    if (command == "toprivate" || command == "toshared" || command == "clearshared" || command == "clearprivate") {
        int32_t first = static_cast<int32_t>(number());
        int32_t last = static_cast<int32_t>(number());
        if (command == "toprivate")
            return flag(C01_SharedZoneToPrivate(first, last));
        if (command == "toshared")
            return flag(C01_PrivateZoneToShared(first, last));
        if (command == "clearshared")
            return flag(C01_ClearSharedZone(first, last));
        return flag(C01_ClearPrivateZone(first, last));
    }
    if (command == "setnational") {
        C07_SetJazyk('D', 0);
        C00_SetCas24hod(0);
        C00_SetDateFormat(3);
        tavro::hooks::setChSortsAsOneLetter(true);
        tavro::hooks::setBirthNumberMode(2);
        C01_SetSharedNational();
        return "ok";
    }
    if (command == "national") {
        bool available = C01_IsSharedNational();
        C01_SwitchToSharedNational();
        int32_t code = 0;
        char letter = C07_GetJazyk(&code);
        return flag(available) + " " + std::string(1, letter) + " " + std::to_string(code) + " "
            + std::to_string(C00_GetCas24hod()) + " " + std::to_string(C00_GetDateFormat());
    }
    if (command == "setvet") {
        C01_SetSharedVetAnimFilter(static_cast<int32_t>(number()));
        return "ok";
    }
    if (command == "vet")
        return std::to_string(C01_GetSharedVetAnimFilter(-1));
    if (command == "post") {
        C01_SetPostMessage(static_cast<TavroBool>(number()));
        return "ok";
    }
    if (command == "transmit") {
        C01_TransmitCmdLineParams();
        return "ok";
    }
    if (command == "workplace")
        return std::string("=") + C04_GetWorkplaceName();
    if (command == "dbpath")
        return std::string("=") + tavro::zone::dbPath(static_cast<int>(number()));
    if (command == "setdbpath") {
        int index = static_cast<int>(number());
        return flag(tavro::zone::setDbPath(index, rest()));
    }
    if (command == "raw") {
        std::string name;
        in >> name;
        auto size = static_cast<std::size_t>(number());
        auto word = static_cast<uint32_t>(number());
        SharedMemory::Outcome outcome;
        raw = SharedMemory::open(name, size, &outcome);
        if (!raw.valid() || size < 4)
            return "failed";
        for (int i = 0; i < 4; ++i)
            raw.data()[i] = static_cast<unsigned char>(word >> (8 * i));
        return "held";
    }
    return "unknown";
}

int registerLater(const char *name, int delayMs)
{
    TavroBool shared = 1;
    if (!newWindow() || C01_OpenShRam(nullptr, 64, &shared, nullptr, name, 7) == 0)
        return 1;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    while (std::chrono::steady_clock::now() < until)
        pump(20);
    C01_SetRunningAppHWnd(newWindow(), 0);
    while (!quit)
        pump(-1);
    LibraryStartStop(0);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    // A test that dies takes its helpers with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!LibraryStartStop(1))
        return 1;
    if (argc == 4 && std::string(argv[1]) == "--register-later")
        return registerLater(argv[2], std::atoi(argv[3]));
    std::string pending;
    while (!quit) {
        pollfd fds[2] = {{0, POLLIN, 0}, {messageFd(), POLLIN, 0}};
        ::poll(fds, 2, -1);
        dispatchMessages();
        if (!(fds[0].revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[512];
        ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (line == "block") {
                std::printf("blocked\n");
                std::fflush(stdout);
                // Handles nothing until the next line; it is taken as the release.
                while (pending.find('\n') == std::string::npos && (n = ::read(0, buffer, sizeof buffer)) > 0)
                    pending.append(buffer, static_cast<std::size_t>(n));
                pending.erase(0, pending.find('\n') + 1);
                std::printf("released\n");
            } else {
                std::printf("%s\n", run(line).c_str());
            }
            std::fflush(stdout);
        }
    }
    raw.close();
    LibraryStartStop(0);
    return 0;
}
