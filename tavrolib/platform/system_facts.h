// Facts about the running system: the distribution (os-release), the kernel
// (uname), the processors (/proc/cpuinfo) and the memory (/proc/meminfo).
// The parsers take the files' text, so they can be tried on any text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::platform {

// The value of `key` in os-release text ("KEY=value", the value unquoted
// and unescaped as the shell would); empty when it is not set.
std::string osReleaseValue(std::string_view text, std::string_view key);

// The os-release file (/etc/os-release, else /usr/lib/os-release) in the
// library's code page.
std::string osReleaseText();

struct KernelFacts {
    std::string name;     // "Linux"
    std::string release;  // "6.1.0-18-amd64"
    std::string machine;  // "x86_64"
    int32_t major = 0, minor = 0, patch = 0;  // leading numbers of the release
    int32_t bits = 32;    // 64 on a 64-bit machine
};

KernelFacts kernelFacts();

struct ProcessorFacts {
    int32_t count = 0;  // processors online
    int32_t family = 0, model = 0, stepping = 0;
};

// The first processor's family, model and stepping from /proc/cpuinfo text.
ProcessorFacts parseCpuInfo(std::string_view text);
ProcessorFacts processorFacts();

struct MemoryFacts {
    uint64_t totalKb = 0;
    uint64_t availableKb = 0;
};

MemoryFacts parseMemInfo(std::string_view text);
MemoryFacts memoryFacts();

}  // namespace tavro::platform
