// Zooming and panning a 100-megapixel picture, frame by frame, each frame
// measured from the input event sent to the picture area to the end of its
// paint (goal: every frame under 16 ms in a Release build):
//   first show: the picture handed to the area and painted fitted (builds
//         the halved copies; reported apart from the frames)
//   frames: ten zoom levels from fitted by wheel turns over the middle, and
//         at each a pan across with the middle button in 30 moves
//   build/imagora/tests/imagora_view_bench
#include "picture/view.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSide = 10000;     // 100 megapixels
constexpr int kLevels = 10;
constexpr int kPanFrames = 30;

double milliseconds(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Fine detail everywhere, so no scaling path can take a shortcut.
QImage makePicture()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 16 + (x * y) % 7) & 255, (y / 12 + x % 5) & 255, ((x + y) / 28) & 255);
    }
    return image;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    imagora::PictureView view;
    view.resize(1280, 900);
    view.setTrueSize(false);
    view.show();
    QImage target(view.size(), QImage::Format_RGB32);
    imagora::MarkTable marks{};
    imagora::CurveBlock curves = imagora::emptyCurves();
    imagora::putMark(marks, 0, {imagora::MarkShape::Ellipse, 0x00FFFF, 2, QRect(QPoint(4000, 4000), QPoint(6000, 5500))});

    QImage picture = makePicture();
    auto start = Clock::now();
    view.setPicture(std::move(picture), &marks, &curves);
    view.render(&target);
    const double firstShow = milliseconds(start);

    std::vector<double> frames;
    auto frame = [&](QEvent &event) {
        const auto at = Clock::now();
        QApplication::sendEvent(&view, &event);
        view.render(&target);
        frames.push_back(milliseconds(at));
    };
    const QPointF middle(view.width() / 2.0, view.height() / 2.0);
    for (int level = 0; level < kLevels; ++level) {
        if (level > 0) {
            QWheelEvent turn(middle, view.mapToGlobal(middle), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            frame(turn);
        }
        // Across the picture from the top-left to the bottom-right, dragged
        // with the middle button.
        const QRect s = view.screen();
        const QRect a = view.area();
        const QPointF travel(std::max(0, s.width() - a.width()), std::max(0, s.height() - a.height()));
        QPointF at(a.right(), a.bottom());
        QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::MiddleButton, Qt::MiddleButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        view.scrollBy(-view.scrollPosition());
        for (int step = 0; step < kPanFrames; ++step) {
            at -= travel / kPanFrames;
            QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::MiddleButton,
                             Qt::NoModifier);
            frame(move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::MiddleButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&view, &release);
        std::printf("zoom %6.1f %%: worst %.1f ms over the last %d frames\n", view.zoom() * 100,
                    *std::max_element(frames.end() - kPanFrames, frames.end()), kPanFrames);
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    std::printf("first show of the 100 MP picture, fitted: %.1f ms\n", firstShow);
    std::printf("frames: %zu   median %.1f ms\n", sorted.size(), sorted[sorted.size() / 2]);
    std::printf("worst frame: %.0f ms (goal < 16)\n", sorted.back());
    return 0;
}
