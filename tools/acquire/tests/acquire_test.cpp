// tavroacquire as a process: short videos made with the ffmpeg command as
// its source, its stills decoded with Qt and its clip counted by ffprobe.
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

namespace {

QString rootPath;
int serial = 0;

struct Finished {
    int exitCode = -1;
    QString output, errors;
};

Finished run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Finished result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

Finished acquire(const QStringList &arguments)
{
    return run(TAVRO_ACQUIRE, arguments);
}

// A new folder of its own for one case.
QString newFolder(const QString &name)
{
    const QString folder = rootPath + "/" + name + QString::number(++serial);
    QDir().mkpath(folder);
    return folder;
}

// A video of `frames` test-pattern frames made by the ffmpeg command with
// the given output options.
QString makeVideo(const QString &name, const QString &size, int frames, const QStringList &output)
{
    const QString path = rootPath + "/" + name;
    const Finished made = run("ffmpeg", QStringList{"-v", "error", "-y", "-f", "lavfi", "-i",
                                                    "testsrc=size=" + size + ":rate=10", "-frames:v",
                                                    QString::number(frames)} + output + QStringList{path});
    EXPECT_EQ(made.exitCode, 0) << made.errors.toStdString();
    return path;
}

// ffprobe's count of the decodable frames of the first video stream, with
// its codec and size: "mjpeg,96,64,9".
QString probe(const QString &path)
{
    const Finished probed = run("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                            "stream=codec_name,width,height,nb_read_frames", "-of", "csv=p=0", path});
    return probed.output.trimmed();
}

// The mean difference of the colour channels of two pictures of one size,
// taken over blocks of 8 x 8 pixels: JPEG's halved colour resolution and
// its rounding even out there, shifted or swapped colours do not.
double meanDifference(const QImage &a, const QImage &b)
{
    const QSize blocks = a.size() / 8;
    const QImage x = a.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    const QImage y = b.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int at = 0; at < x.width() * 3; ++at)
            sum += std::abs(int(x.constScanLine(row)[at]) - int(y.constScanLine(row)[at]));
    return sum / (x.width() * x.height() * 3.0);
}

QStringList filesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

TEST(Acquire, StillsAndAClipFromVideosOfEveryKind)
{
    // Sources shorter than what is asked are read again from the start;
    // odd sizes and a palette go through the conversion.
    const struct {
        const char *name, *size;
        QStringList output;
    } sources[] = {
        {"mpeg4.avi", "96x64", {"-c:v", "mpeg4"}},
        {"palette.avi", "161x121", {"-c:v", "png", "-pix_fmt", "pal8"}},
        {"h264.mp4", "128x96", {"-c:v", "libx264", "-pix_fmt", "yuv444p"}},
    };
    for (const auto &s : sources) {
        SCOPED_TRACE(s.name);
        const QString video = makeVideo(s.name, s.size, 4, s.output);
        const QString folder = newFolder("out");
        const Finished result = acquire({"--source", video, "--folder", folder, "--stills", "2", "--frames", "9",
                                         "--delay", "0"});
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_EQ(filesOf(folder), (QStringList{"clip-1.avi", "still-1.jpg", "still-2.jpg"}));
        // Every finished file is named on a line of its own, in order.
        EXPECT_EQ(result.output.split('\n', Qt::SkipEmptyParts),
                  (QStringList{folder + "/still-1.jpg", folder + "/still-2.jpg", folder + "/clip-1.avi"}));
        const QStringList size = QString(s.size).split('x');
        for (const QString &still : QStringList{"still-1.jpg", "still-2.jpg"}) {
            const QImage picture(folder + "/" + still, "JPG");
            EXPECT_EQ(picture.size(), QSize(size[0].toInt(), size[1].toInt())) << still.toStdString();
        }
        // The first still is the first frame in its colours (black stays
        // black, white white), as ffmpeg decodes it.
        const QString first = rootPath + "/first-" + s.name + ".png";
        ASSERT_EQ(run("ffmpeg", {"-v", "error", "-y", "-i", video, "-frames:v", "1", first}).exitCode, 0);
        EXPECT_LT(meanDifference(QImage(folder + "/still-1.jpg"), QImage(first)), 10.0);
        EXPECT_EQ(probe(folder + "/clip-1.avi"), "mjpeg," + size[0] + "," + size[1] + ",9");
    }
}

TEST(Acquire, ASecondRunAddsFilesAndKeepsTheFirst)
{
    const QString video = makeVideo("short.avi", "32x32", 3, {"-c:v", "mjpeg"});
    const QString folder = newFolder("again");
    ASSERT_EQ(acquire({"--source", video, "--folder", folder, "--stills", "1", "--frames", "2", "--delay", "0"}).exitCode, 0);
    QFile first(folder + "/still-1.jpg");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray before = first.readAll();
    first.close();
    // Stills only, then the clip only.
    ASSERT_EQ(acquire({"--source", video, "--folder", folder, "--stills", "2", "--frames", "0", "--delay", "0"}).exitCode, 0);
    ASSERT_EQ(acquire({"--source", video, "--folder", folder, "--stills", "0", "--frames", "3", "--delay", "0"}).exitCode, 0);
    EXPECT_EQ(filesOf(folder), (QStringList{"clip-1.avi", "clip-2.avi", "still-1.jpg", "still-2.jpg", "still-3.jpg"}));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), before);
    EXPECT_EQ(probe(folder + "/clip-2.avi"), "mjpeg,32,32,3");
}

TEST(Acquire, BadInputIsNamedAndLeavesNoFile)
{
    const QString video = makeVideo("good.avi", "32x32", 2, {"-c:v", "mjpeg"});
    QFile random(rootPath + "/random.avi");
    ASSERT_TRUE(random.open(QIODevice::WriteOnly));
    for (int i = 0; i < 4096; ++i)
        random.putChar(char((i * 7919 + 13) % 251));
    random.close();
    const QString sound = rootPath + "/sound.wav";
    ASSERT_EQ(run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=0.2", sound}).exitCode, 0);
    // The head of a video: its header up to where the frames begin.
    QFile whole(video), head(rootPath + "/head.avi");
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && head.open(QIODevice::WriteOnly));
    const QByteArray bytes = whole.readAll();
    ASSERT_GT(bytes.indexOf("movi"), 0);
    head.write(bytes.left(bytes.indexOf("movi") + 4));
    head.close();
    const QString wide = makeVideo("wide.avi", "8200x16", 1, {"-c:v", "mjpeg"});
    const QString notFolder = rootPath + "/plain-file";
    QFile plain(notFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    const struct {
        const char *what;
        QStringList arguments;  // the folder is added unless given
        int exitCode;
        const char *message;
    } cases[] = {
        {"missing source", {"--source", rootPath + "/none.avi"}, 3, "cannot open"},
        {"random bytes", {"--source", random.fileName()}, 3, "random.avi"},
        {"sound only", {"--source", sound}, 3, "no video stream"},
        {"header only", {"--source", head.fileName()}, 3, "no decodable video frame"},
        {"too wide", {"--source", wide}, 3, "8200 x 16 pixels"},
        {"no camera there", {"--device", rootPath + "/video-none"}, 3, "cannot open"},
        {"folder is a file", {"--source", video, "--folder", notFolder}, 4, "cannot use the folder"},
        {"folder below a file", {"--source", video, "--folder", notFolder + "/x"}, 4, "cannot use the folder"},
        {"no source", {"--stills", "1"}, 2, "no --source or --device"},
        {"both sources", {"--source", video, "--device", "/dev/video9"}, 2, "one --source or --device"},
        {"not a number", {"--source", video, "--stills", "two"}, 2, "--stills takes a number"},
        {"negative delay", {"--source", video, "--delay", "-5"}, 2, "--delay takes a number"},
        {"nothing asked", {"--source", video, "--stills", "0", "--frames", "0"}, 2, "nothing to write"},
        {"unknown option", {"--source", video, "--colour", "red"}, 2, "unknown argument --colour"},
        {"value missing", {"--source", video, "--frames"}, 2, "--frames needs a value"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = newFolder("bad");
        QStringList arguments = c.arguments;
        if (!arguments.contains("--folder"))
            arguments = QStringList{"--folder", folder} + arguments;
        const Finished result = acquire(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.errors.startsWith("tavroacquire: ")) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.contains(c.message)) << result.errors.toStdString();
        EXPECT_TRUE(filesOf(folder).isEmpty());
    }
}

TEST(Acquire, AStopRemovesTheFileBeingWritten)
{
    const QString video = makeVideo("stop.avi", "32x32", 2, {"-c:v", "mjpeg"});
    const QString folder = newFolder("stop");
    QProcess process;
    process.start(TAVRO_ACQUIRE, {"--source", video, "--folder", folder, "--stills", "1", "--delay", "60000"});
    ASSERT_TRUE(process.waitForStarted());
    // The first piece is there; the next comes only after a minute.
    for (int i = 0; i < 600 && filesOf(folder).isEmpty(); ++i)
        QThread::msleep(50);
    ASSERT_EQ(filesOf(folder), QStringList{"still-1.jpg"});
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 5);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError()).contains("stopped"));
    EXPECT_TRUE(filesOf(folder).isEmpty());
}

}  // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A run that only lists the tests starts nothing: no application, no
    // libraries, no files.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    tavro::test::TempRoot root;
    rootPath = QString::fromStdString(root.path());
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
