// The command line of tavroacquire. Everything the program needs comes from
// its options, so a viewer that starts it as its acquisition program passes
// them in its parameters:
//   tavroacquire --source clip.avi --folder /data/scans --stills 2 --frames 25 --delay 200
//   tavroacquire --device /dev/video0 --folder /data/scans
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace acquire {

struct Options {
    std::string source;       // video file, or the camera device with `camera`
    bool camera = false;      // `source` is a V4L2 device
    std::string folder;       // where the stills and the clip go
    int stills = 2;           // JPEG stills written first
    int frames = 25;          // frames of the MJPEG clip written after them; 0: no clip
    int delayMs = 100;        // pause between the pieces of a file
};

// The options of `arguments` (without the program name), or nullopt with
// `error` telling what is wrong.
std::optional<Options> parseOptions(const std::vector<std::string> &arguments, std::string &error);

// The usage text printed for --help.
const char *usageText();

}  // namespace acquire
