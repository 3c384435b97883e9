// tavroacquire: an acquisition program for the viewer's acquisition folder.
// It takes frames from a video file (or, by hand, from a camera), writes
// JPEG stills and then an MJPEG AVI clip into the folder, each file slowly
// in pieces as a scanner or camera program would, and ends. The viewer
// starts it as its acquisition program with the options in its parameters.
//
// Exit codes: 0 done, 1 the encoder failed, 2 a command-line error, 3 the
// source gives no frames, 4 the folder takes no file, 5 stopped by a signal
// (the file being written is removed).
#include "command_line.h"
#include "clip_writer.h"
#include "jpeg_encoder.h"
#include "options.h"
#include "paced_file.h"
#include "tool/files.h"
#include "tool/text.h"
#include "video_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace acquire {
namespace {

// A still is written in this many pieces.
constexpr int kStillPieces = 4;

enum Exit { Done = 0, EncoderFailed = 1, BadCommandLine = 2, NoSource = 3, NoTarget = 4, Stopped = 5 };

int fail(int code, const std::string &message)
{
    std::fprintf(stderr, "tavroacquire: %s\n", message.c_str());
    return code;
}

// The end of a file whose bytes went out (`written`) or not: kept and
// named when complete, else removed with the reason (`error`, a stop, or
// the system's).
int finishFile(PacedFile &file, bool written, const std::string &error = {})
{
    if (written && file.finish()) {
        std::printf("%s\n", file.path().c_str());
        std::fflush(stdout);
        return Done;
    }
    if (stopRequested())
        return fail(Stopped, "stopped; the unfinished " + file.path() + " is removed");
    return fail(NoTarget, "cannot write " + file.path() + ": " + (error.empty() ? std::strerror(errno) : error));
}

// The next frame of `source` as a JPEG picture; empty with `code` set.
std::vector<uint8_t> nextPicture(VideoSource &source, JpegEncoder &encoder, int &code)
{
    std::string error;
    // A stop comes before the next file, or cuts a camera's wait short.
    const AVFrame *frame = stopRequested() ? nullptr : source.next(error);
    if (!frame) {
        code = stopRequested() ? fail(Stopped, "stopped") : fail(NoSource, error);
        return {};
    }
    std::vector<uint8_t> picture = encoder.encode(*frame, error);
    if (picture.empty())
        code = fail(EncoderFailed, error);
    return picture;
}

int writeStill(const Options &options, VideoSource &source, JpegEncoder &encoder)
{
    int code = Done;
    const std::vector<uint8_t> picture = nextPicture(source, encoder, code);
    if (picture.empty())
        return code;
    PacedFile file;
    std::string error;
    if (!file.create(options.folder, "still", ".jpg", error))
        return fail(NoTarget, error);
    return finishFile(file, file.writeInPieces(picture, kStillPieces, options.delayMs));
}

int writeClip(const Options &options, VideoSource &source, JpegEncoder &encoder)
{
    PacedFile file;
    std::string error;
    if (!file.create(options.folder, "clip", ".avi", error))
        return fail(NoTarget, error);
    ClipWriter clip;
    if (!clip.open(file, *encoder.context(), error))
        return fail(NoTarget, error);
    for (int64_t index = 0; index < options.frames; ++index) {
        int code = Done;
        const std::vector<uint8_t> picture = nextPicture(source, encoder, code);
        if (picture.empty())
            return code;
        if (index > 0 && !file.pause(options.delayMs))
            return finishFile(file, false);
        if (!clip.add(picture, index, error))
            return finishFile(file, false, error);
    }
    const bool closed = clip.close(error);
    return finishFile(file, closed, error);
}

int run(const Options &options)
{
    av_log_set_level(AV_LOG_FATAL);
    stopOnSignals();
    if (!tavro::platform::makeFolders(tavro::platform::fromSystem(options.folder)))
        return fail(NoTarget, "cannot use the folder " + options.folder + ": " + std::strerror(errno));
    std::string error;
    VideoSource source;
    if (!source.open(options.source, options.camera, error))
        return fail(NoSource, error);
    JpegEncoder encoder;
    if (!encoder.open(source.width(), source.height(), source.frameRate(), error))
        return fail(EncoderFailed, error);
    for (int still = 0; still < options.stills; ++still)
        if (const int code = writeStill(options, source, encoder); code != Done)
            return code;
    return options.frames > 0 ? writeClip(options, source, encoder) : Done;
}

}  // namespace
}  // namespace acquire

int main(int argc, char **argv)
{
    namespace cli = tavro::command_line;
    const cli::Program program{"tavroacquire", acquire::usageText()};
    if (auto code = cli::answerHelpOrVersion(program, argc, argv))
        return *code;
    std::string error;
    const std::optional<acquire::Options> options =
        acquire::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options)
        return cli::usageError(program, error);
    return acquire::run(*options);
}
