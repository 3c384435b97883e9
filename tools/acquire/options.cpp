#include "options.h"

#include <charconv>

namespace acquire {
namespace {

// A whole number from `text` within [low, high].
std::optional<int> number(const std::string &text, int low, int high)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [at, failure] = std::from_chars(text.data(), end, value);
    if (failure != std::errc() || at != end || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace

const char *usageText()
{
    return "usage: tavroacquire (--source FILE | --device /dev/videoN) --folder FOLDER\n"
           "                    [--stills N] [--frames N] [--delay MS]\n"
           "Writes N JPEG stills (default 2) and an MJPEG AVI clip of N frames (default 25;\n"
           "0 writes none) taken from the video FILE or the camera into FOLDER, each file\n"
           "in pieces with a pause of MS milliseconds (default 100) between them.\n"
           "A video file shorter than needed is read again from its start.\n";
}

std::optional<Options> parseOptions(const std::vector<std::string> &arguments, std::string &error)
{
    struct Count {
        const char *name;
        int Options::*field;
        int high;
    } const counts[] = {
        {"--stills", &Options::stills, 10000},
        {"--frames", &Options::frames, 100000},
        {"--delay", &Options::delayMs, 60000},
    };
    Options options;
    bool source = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &name = arguments[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        if (i + 1 == arguments.size()) {
            error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
            return std::nullopt;
        }
        const std::string &value = arguments[++i];
        if (name == "--source" || name == "--device") {
            if (source) {
                error = "give one --source or --device";
                return std::nullopt;
            }
            source = true;
            options.source = value;
            options.camera = name == "--device";
            continue;
        }
        if (name == "--folder") {
            options.folder = value;
            continue;
        }
        const Count *count = nullptr;
        for (const Count &c : counts)
            if (name == c.name)
                count = &c;
        if (!count) {
            error = "unknown argument " + name;
            return std::nullopt;
        }
        const std::optional<int> parsed = number(value, 0, count->high);
        if (!parsed) {
            error = name + " takes a number from 0 to " + std::to_string(count->high) + ", not \"" + value + "\"";
            return std::nullopt;
        }
        options.*(count->field) = *parsed;
    }
    if (!source || options.source.empty())
        error = "no --source or --device given";
    else if (options.folder.empty())
        error = "no --folder given";
    else if (options.stills == 0 && options.frames == 0)
        error = "nothing to write: --stills and --frames are both 0";
    if (!error.empty())
        return std::nullopt;
    return options;
}

}  // namespace acquire
