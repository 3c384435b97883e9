/*
 * Parses tavroacquire's arguments as name–value pairs in one pass, filling an Options struct that
 * starts from its defaults. Numeric options come from a table of member pointers, each row with
 * its own upper bound, so they share one parse and one error message. Checks that need every
 * argument (a source, a folder, something to write) run after the loop. The first problem found
 * ends parsing with nullopt and its message.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace acquire {
namespace {

// A whole number from `text` within [low, high].
std::optional<int> number(const std::string &text, int low, int high)
{
    // from_chars must consume the whole text, so "12x" and an empty text fail. "-5" parses but
    // falls below low. A value beyond int's range reports result_out_of_range.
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
    return "Usage: tavroacquire (--source FILE | --device /dev/videoN) --folder FOLDER\n"
           "                    [--stills N] [--frames N] [--delay MS]\n"
           "Writes JPEG stills and then an MJPEG AVI clip, taken from a video file or a\n"
           "camera, into FOLDER, each file in pieces with a pause between them.\n"
           "A video file shorter than needed is read again from its start.\n"
           "\n"
           "      --source FILE      take the frames from the video FILE\n"
           "      --device DEVICE    take the frames from the camera DEVICE (/dev/videoN)\n"
           "      --folder FOLDER    write the files into FOLDER\n"
           "      --stills N         JPEG stills written first (default 2)\n"
           "      --frames N         frames of the clip (default 25; 0 writes none)\n"
           "      --delay MS         milliseconds between the pieces of a file (default 100)\n"
           "  -h, --help             show this help and exit\n"
           "      --version          show the version and exit\n";
}

std::optional<Options> parseOptions(const std::vector<std::string> &arguments, std::string &error)
{
    // The name, the field it sets and the largest value it accepts; every count accepts 0 at the
    // least.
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
        // The name is checked before its value is looked for, so an unknown option is reported as
        // unknown even when it comes last.
        const bool known = name == "--source" || name == "--device" || name == "--folder" ||
                           std::any_of(std::begin(counts), std::end(counts), [&](const Count &c) { return name == c.name; });
        if (!known) {
            error = "unknown argument " + name;
            return std::nullopt;
        }
        // A known option with nothing after it fails here: a trailing "--frames" gives "--frames
        // needs a value".
        if (i + 1 == arguments.size()) {
            error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
            return std::nullopt;
        }
        const std::string &value = arguments[++i];
        if (name == "--source" || name == "--device") {
            // One source only: "--source a --device b" is refused, whatever the order.
            if (source) {
                error = "give one --source or --device";
                return std::nullopt;
            }
            source = true;
            options.source = value;
            options.camera = name == "--device";
            continue;
        }
        // A repeated --folder or count option keeps the last value given.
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
        // The member pointer picks the field: "--frames 9" stores 9 in options.frames.
        options.*(count->field) = *parsed;
    }
    // An empty value such as --source "" counts as no source. Only the first failing check sets
    // the message.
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
