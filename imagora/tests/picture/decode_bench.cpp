// Opening and showing a 12-megapixel JPEG side by side with what it cannot
// be faster than (goal in brackets), run by hand in a Release build:
//   first paint: the shown copy from a reduced decode painted while the full
//         picture still decodes, as the viewer does it, against `djpeg` of
//         the same file to /dev/null (at most 1.0x)
//   full picture ready: the full picture, decoded on a worker while the
//         first paint shows, delivered through the event loop (at most 1.0x)
//   open: the same, with the full picture painted (at most 1.3x)
//   resize: the picture area painted at a new size from the kept picture
//         (no decode), for comparison with the open
//   build/imagora/tests/imagora_picture_bench
#include "picture/decode.h"
#include "picture/jpeg.h"
#include "picture/view.h"

#include <QApplication>
#include <QFile>
#include <QEventLoop>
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

    std::vector<double> firsts, readies, opens, decodes, alones, tools, resizes;
    // djpeg first, all its runs: a fork leaves every page of this process
    // copy-on-write, and the decodes measured after it would pay a fault
    // per page of reused memory that the viewer never pays.
    for (int round = 0; round < kRounds; ++round) {
        const double tool = djpeg(path);
        if (tool < 0) {
            std::fprintf(stderr, "djpeg did not run (package libjpeg-turbo-progs)\n");
            return 1;
        }
        tools.push_back(tool);
    }
    for (int round = 0; round < kRounds; ++round) {
        view.setPicture({}, nullptr, nullptr);
        auto start = Clock::now();
        // As the viewer opens it: a coarse copy painted at once, the full
        // picture from a worker through the event loop, then painted (its
        // shown copy scaled from it).
        QEventLoop loop;
        auto job = imagora::openJpegInBackground(
            path, [&view](QSize size) { return view.shownSize(size); },
            [&](const QImage &copy) {
                view.setPicture(copy, nullptr, nullptr);
                view.render(&target);
                firsts.push_back(seconds(start));
            },
            nullptr,
            [&](QImage picture) {
                readies.push_back(seconds(start));
                view.setPicture(std::move(picture), nullptr, nullptr);
                view.render(&target);
                opens.push_back(seconds(start));
                loop.quit();
            });
        if (!job) {
            std::fprintf(stderr, "the JPEG was not opened in two steps\n");
            return 1;
        }
        loop.exec();

        // The decoder alone on this thread, nothing beside it: the floor of
        // the worker's time when it has a core to itself.
        job.reset();
        view.setPicture({}, nullptr, nullptr);
        {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            start = Clock::now();
            const QImage alone = imagora::decodeJpeg(
                {reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())});
            alones.push_back(seconds(start));
        }

        // The full picture alone, decoded on this thread with its shown copy.
        start = Clock::now();
        QImage shown;
        imagora::DecodeExtras extras;
        extras.shownSize = [&view](QSize size) { return view.shownSize(size); };
        extras.shown = &shown;
        const QImage picture = imagora::decodePicture(path, extras);
        decodes.push_back(seconds(start));

        view.resize(round % 2 ? 1280 : 1100, round % 2 ? 900 : 800);
        start = Clock::now();
        view.render(&target);
        resizes.push_back(seconds(start));
    }
    const double open = median(opens), tool = median(tools);
    std::printf("first paint of 12 MP JPEG: %.1f ms   djpeg: %.1f ms   ratio %.2f (goal <= 1.0)\n",
                median(firsts) * 1e3, tool * 1e3, median(firsts) / tool);
    std::printf("full picture ready (decoded on a worker while the first paint shows): %.1f ms   ratio %.2f (goal "
                "<= 1.0)\n",
                median(readies) * 1e3, median(readies) / tool);
    std::printf("open and show 12 MP JPEG (full picture painted): %.1f ms   djpeg: %.1f ms   ratio %.2f (goal <= 1.3)\n",
                open * 1e3, tool * 1e3, open / tool);
    std::printf("the full picture and its shown copy decoded on one call: %.1f ms\n", median(decodes) * 1e3);
    std::printf("the decoder alone on one thread, the file in memory: %.1f ms   ratio %.2f\n", median(alones) * 1e3,
                median(alones) / tool);
    std::printf("resize from the kept picture: %.1f ms\n", median(resizes) * 1e3);
    return 0;
}
