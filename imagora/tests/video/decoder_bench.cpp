// The viewer's video side by side with the `ffmpeg` command on the same
// files, run by hand in a Release build:
//   build/imagora/tests/imagora_video_bench
//   steps: 300 frames stepped forward (decode, convert, show in the picture
//          area offscreen) of 720p MJPEG AVIs (full colour resolution, and
//          half horizontally as cameras give it) and of a 720p MPEG-4 AVI,
//          against `ffmpeg -i FILE -frames:v 300 -f null -` (goal: at most
//          1.5 times)
//   jumps: scroll-bar jumps to random frames, against `ffmpeg -ss` of the
//          same frames (one process per frame)
// Each figure is the best of a few rounds.
#include "picture/marks.h"
#include "picture/view.h"
#include "video/decoder.h"
#include "video_files.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>

namespace test = imagora::test;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3;
constexpr int kFrames = 300;
constexpr int kJumps = 20;
constexpr int kRate = 25;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The fastest of a few rounds of `work`; -1 when it failed.
template <class Work>
double best(Work work)
{
    double fastest = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        const Clock::time_point start = Clock::now();
        if (!work())
            return -1;
        fastest = std::min(fastest, seconds(start));
    }
    return fastest;
}

// Opens the video and shows frames `order` in the picture area, each
// painted into a screen-sized surface.
bool showFrames(const QString &file, const std::vector<int> &order, imagora::PictureView &view, double &decoding)
{
    static QImage screen(view.size(), QImage::Format_RGB32);
    imagora::VideoError error;
    const Clock::time_point opening = Clock::now();
    const std::unique_ptr<imagora::Video> video = imagora::Video::open(file, error);
    if (!video)
        return false;
    decoding = seconds(opening);
    for (int n : order) {
        const Clock::time_point start = Clock::now();
        QImage frame = video->frame(n);
        decoding += seconds(start);
        if (frame.isNull())
            return false;
        view.showFrame(std::move(frame));
        view.render(&screen);
    }
    return true;
}

struct Timing {
    double total = 1e30;
    double decoding = 0;   // opening and `frame()`: decode and convert
};

Timing showBest(const QString &file, const std::vector<int> &order, imagora::PictureView &view)
{
    Timing fastest;
    for (int round = 0; round < kRounds; ++round) {
        const Clock::time_point start = Clock::now();
        double decoding = 0;
        if (!showFrames(file, order, view, decoding))
            return {-1, 0};
        if (seconds(start) < fastest.total)
            fastest = {seconds(start), decoding};
    }
    return fastest;
}

void compareSteps(const char *name, const QString &file, imagora::PictureView &view)
{
    std::vector<int> forward(kFrames);
    for (int n = 0; n < kFrames; ++n)
        forward[size_t(n)] = n;
    const Timing ours = showBest(file, forward, view);
    const double theirs = best([&] {
        return test::runFfmpeg({"-i", file, "-frames:v", QString::number(kFrames), "-f", "null", "-"}).has_value();
    });
    std::printf("steps %-11s  viewer %7.3f s (open, decode, convert %.3f s)   ffmpeg %7.3f s   %.2fx (goal <= 1.5x)\n",
                name, ours.total, ours.decoding, theirs, ours.total / theirs);
}

void compareJumps(const char *name, const QString &file, imagora::PictureView &view)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, kFrames - 1);
    std::vector<int> targets(kJumps);
    for (int &n : targets)
        n = pick(random);
    const double ours = showBest(file, targets, view).total;
    const double theirs = best([&] {
        for (int n : targets) {
            const QString at = QString::number(double(n) / kRate, 'f', 3);
            if (!test::runFfmpeg({"-ss", at, "-i", file, "-frames:v", "1", "-f", "null", "-"}))
                return false;
        }
        return true;
    });
    std::printf("jumps %-11s  viewer %7.1f ms/jump   ffmpeg -ss %7.1f ms/jump (a process each)\n", name,
                ours * 1000 / kJumps, theirs * 1000 / kJumps);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const struct {
        const char *name;
        const char *file;
        QStringList codec;
    } videos[] = {
        {"MJPEG 4:4:4", "mjpeg444.avi", {"-c:v", "mjpeg", "-q:v", "3", "-pix_fmt", "yuvj444p"}},
        {"MJPEG 4:2:2", "mjpeg422.avi", {"-c:v", "mjpeg", "-q:v", "3", "-pix_fmt", "yuvj422p"}},
        {"MPEG-4", "mpeg4.avi", {"-c:v", "mpeg4", "-q:v", "4"}},
    };
    imagora::MarkTable marks{};
    imagora::CurveBlock curves = imagora::emptyCurves();
    imagora::PictureView view;
    view.setTrueSize(true);
    view.resize(1280, 720);
    view.setPicture(QImage(1280, 720, QImage::Format_RGB32), &marks, &curves);
    view.show();
    for (const auto &v : videos) {
        const QString file = folder.path() + "/" + v.file;
        if (!test::makeVideo(file, v.codec, {1280, 720}, kFrames, kRate)) {
            std::fprintf(stderr, "ffmpeg could not make %s\n", v.file);
            return 1;
        }
        compareSteps(v.name, file, view);
        compareJumps(v.name, file, view);
    }
    return 0;
}
