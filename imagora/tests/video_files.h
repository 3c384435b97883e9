// Short videos for the tests and the benchmark, made by the `ffmpeg`
// command from its test pattern, and `ffmpeg`'s own decode of a frame to
// compare with.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace imagora::test {

// Runs `ffmpeg` quietly with `arguments`; its standard output, or nothing
// when it failed.
inline std::optional<QByteArray> runFfmpeg(const QStringList &arguments)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-nostdin", "-v", "error", "-y"} + arguments);
    if (!ffmpeg.waitForStarted() || !ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0)
        return std::nullopt;
    return ffmpeg.readAllStandardOutput();
}

// A video of `frames` frames of the moving test pattern at `size` and 10
// frames per second, encoded with `codec` (encoder arguments) into `file`.
inline bool makeVideo(const QString &file, const QStringList &codec, QSize size = {160, 120}, int frames = 20,
                      int rate = 10)
{
    const QString source = QString("testsrc=size=%1x%2:rate=%3").arg(size.width()).arg(size.height()).arg(rate);
    return runFfmpeg(QStringList{"-f", "lavfi", "-i", source, "-frames:v", QString::number(frames)} + codec + QStringList{file})
        .has_value();
}

// Frame `n` of `file` as `ffmpeg` decodes it, in 24-bit RGB.
inline QImage ffmpegFrame(const QString &file, int n, QSize size)
{
    const std::optional<QByteArray> raw = runFfmpeg({"-i", file, "-vf", QString("select=eq(n\\,%1)").arg(n), "-frames:v",
                                                     "1", "-pix_fmt", "rgb24", "-f", "rawvideo", "-"});
    if (!raw || raw->size() != qsizetype(size.width()) * size.height() * 3)
        return {};
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(image.scanLine(y), raw->constData() + qsizetype(y) * size.width() * 3, size_t(size.width()) * 3);
    return image;
}

// The largest difference of one colour channel between two pictures of the
// same size; -1 when they differ in size.
inline int largestDifference(const QImage &first, const QImage &second)
{
    if (first.size() != second.size())
        return -1;
    const QImage a = first.convertToFormat(QImage::Format_RGB888), b = second.convertToFormat(QImage::Format_RGB888);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *p = a.constScanLine(y), *q = b.constScanLine(y);
        for (int x = 0; x < a.width() * 3; ++x)
            largest = std::max(largest, std::abs(int(p[x]) - int(q[x])));
    }
    return largest;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace imagora::test
