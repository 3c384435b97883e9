// Opening and showing a 12-megapixel JPEG side by side with what it cannot
// be faster than (goal in brackets), run by hand in a Release build:
//   first paint: the shown copy from a reduced decode painted while the full
//         picture still decodes, as the viewer does it, against `djpeg` of
//         the same file to /dev/null (at most 1.0x)
//   open: the file decoded, handed to the picture area and painted once
//         complete (at most 1.3x)
//   resize: the picture area painted at a new size from the kept picture
//         (no decode), for comparison with the open
//   build/imagora/tests/imagora_picture_bench
#include "picture/decode.h"
#include "picture/view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 7;

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// A photograph-like 4000 x 3000 picture: gradients with fine detail, so the
// JPEG carries about as much as a real scan.
void writePicture(const QString &path)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 16 + (x * y) % 7) & 255, (y / 12 + x % 5) & 255, ((x + y) / 28) & 255);
    }
    image.save(path, "JPEG", 90);
}

double djpeg(const QString &path)
{
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execlp("djpeg", "djpeg", "-outfile", "/dev/null", path.toLocal8Bit().constData(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return seconds(start);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath("scan.jpg");
    writePicture(path);

    imagora::PictureView view;
    view.resize(1280, 900);
    view.setTrueSize(false);
    view.show();
    QImage target(view.size(), QImage::Format_RGB32);

    std::vector<double> firsts, opens, decodes, tools, resizes;
    for (int round = 0; round < kRounds; ++round) {
        const double tool = djpeg(path);
        if (tool < 0) {
            std::fprintf(stderr, "djpeg did not run (package libjpeg-turbo-progs)\n");
            return 1;
        }
        tools.push_back(tool);

        view.setPicture({}, nullptr, nullptr);
        auto start = Clock::now();
        QImage shown;
        imagora::DecodeExtras extras;
        extras.shownSize = [&view](QSize size) { return view.shownSize(size); };
        extras.shown = &shown;
        extras.preview = [&](const QImage &copy) {
            view.setPicture(copy, nullptr, nullptr);
            view.render(&target);
            firsts.push_back(seconds(start));
        };
        QImage picture = imagora::decodePicture(path, extras);
        decodes.push_back(seconds(start));
        view.setPicture(std::move(picture), nullptr, nullptr, std::move(shown));
        view.render(&target);
        opens.push_back(seconds(start));

        view.resize(round % 2 ? 1280 : 1100, round % 2 ? 900 : 800);
        start = Clock::now();
        view.render(&target);
        resizes.push_back(seconds(start));
    }
    const double open = median(opens), tool = median(tools);
    if (firsts.size() == opens.size())
        std::printf("first paint of 12 MP JPEG: %.1f ms   djpeg: %.1f ms   ratio %.2f (goal <= 1.0)\n",
                    median(firsts) * 1e3, tool * 1e3, median(firsts) / tool);
    std::printf("open and show 12 MP JPEG: %.1f ms   djpeg: %.1f ms   ratio %.2f (goal <= 1.3)\n", open * 1e3,
                tool * 1e3, open / tool);
    std::printf("  of which decoding: %.1f ms\n", median(decodes) * 1e3);
    std::printf("resize from the kept picture: %.1f ms\n", median(resizes) * 1e3);
    return 0;
}
