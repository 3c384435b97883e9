// imagora-pack: builds the viewer's record data (database form) from files,
// for the demo and the tests, which hand it to the stand-in database
// program as a record's data.
//
//   imagora-pack OUT [--exam NAME] [--report RTF] [--marks] FILE...
//   imagora-pack --draw FILE WIDTH HEIGHT LABEL
//
// The second form draws a sample picture (JPEG or BMP by FILE's extension):
// a shaded field with rings and the label, the kind of picture a device
// writes.
//
// Exit codes: 0 written, 1 a file could not be read or OUT written, 2 usage.
#include "dicom/dicom_file.h"
#include "picture/marks.h"
#include "record/data.h"
#include "record/item_files.h"
#include "tavrolib/client.hpp"

#include "command_line.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Gives nullopt only when the file cannot be opened for reading; an empty file gives an empty
// vector.
std::optional<std::vector<uint8_t>> readAll(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

namespace cli = tavro::command_line;

// The name and help text that both help/version and every usage error print.
const cli::Program kProgram{
    "imagora-pack",
    "Usage: imagora-pack OUT [--exam NAME] [--report RTF] [--marks] FILE...\n"
    "       imagora-pack --draw FILE WIDTH HEIGHT LABEL\n"
    "Packs picture and video FILEs into the viewer's record data OUT, or draws a\n"
    "sample picture (JPEG or BMP by FILE's extension).\n"
    "\n"
    "      --exam NAME    the examination's title\n"
    "      --report RTF   the report, an RTF file\n"
    "      --marks        sample marks on every picture\n"
    "      --draw         draw a sample picture FILE of WIDTH x HEIGHT with LABEL\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"};

// Its value is what main and draw return as the exit code.
int usage(const std::string &what)
{
    return cli::usageError(kProgram, what);
}

// An ellipse around the picture's middle and a zigzag curve below it, as a
// doctor would mark a finding.
void sampleMarks(imagora::StoredItem &item, QSize size)
{
    // An empty size comes from a picture whose size could not be read, and it leaves the item
    // without marks.
    if (size.isEmpty())
        return;
    const int w = size.width(), h = size.height();
    // Mark 0, an ellipse bounded by 35–55% of the width and 38–62% of the height; for 1000x800
    // that is (350,304) to (550,496).
    imagora::putMark(item.marks, 0, {imagora::MarkShape::Ellipse, 0x00FFFF, 3, QRect(QPoint(w * 35 / 100, h * 38 / 100), QPoint(w * 55 / 100, h * 62 / 100))});
    // The curve starts a fifth in from the left and a fifth up from the bottom: (200,640) for
    // 1000x800.
    imagora::beginStroke(item.curves, 0x00FF00, {w / 5, h * 4 / 5});
    // Each point steps w/20 to the right, and odd steps rise by h/20. For 1000x800, i=1 gives
    // (250,600), i=2 gives (300,640), and i=12 ends at (800,640).
    for (int i = 1; i <= 12; ++i)
        imagora::addCurvePoint(item.curves, {w / 5 + i * w / 20, h * 4 / 5 - (i % 2) * h / 20});
}

// The picture size of a DICOM file, for its sample marks.
QSize dicomSize(const QString &path)
{
    // The whole file is decoded just for its dimensions; a failed load gives an empty size, so no
    // marks.
    const imagora::DicomPicture picture = imagora::loadDicom(path);
    return picture.ok() ? QSize(picture.width, picture.height) : QSize();
}

int draw(const char *file, int width, int height, const char *label)
{
    // This check comes before the image is allocated. atoi gives 0 for text that is not a number,
    // so such a WIDTH or HEIGHT is refused here too.
    if (width < 16 || height < 16 || width > 8000 || height > 8000)
        return usage("WIDTH and HEIGHT take 16 to 8000 pixels");
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The centre sits at 45% of the width, and the radius is 60% of the larger side: 480 for
    // 800x600.
    QRadialGradient shade(width * 0.45, height * 0.5, std::max(width, height) * 0.6);
    shade.setColorAt(0, QColor(120, 110, 100));
    shade.setColorAt(1, QColor(10, 10, 20));
    painter.fillRect(picture.rect(), shade);
    // The pen width grows with the picture and is at least 2: 4 pixels at width 800.
    painter.setPen(QPen(QColor(230, 220, 200), std::max(2, width / 200)));
    for (int ring = 1; ring <= 4; ++ring)
        painter.drawEllipse(QPointF(width * 0.45, height * 0.5), width * 0.07 * ring, height * 0.08 * ring);
    QFont font("DejaVu Sans");
    // The text is a fourteenth of the height tall, at least 12 pixels: 42 for a height of 600.
    font.setPixelSize(std::max(12, height / 14));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect().adjusted(12, 8, -12, -8), Qt::AlignLeft | Qt::AlignTop, QString::fromLocal8Bit(label));
    // Painting is finished before the image is saved.
    painter.end();
    // The format is chosen from FILE's suffix; a suffix Qt cannot write fails here and exits 1.
    if (!picture.save(QString::fromLocal8Bit(file))) {
        std::fprintf(stderr, "imagora-pack: cannot write %s\n", file);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    // When help or version was asked, this returns its exit code before any other argument is
    // looked at.
    if (auto code = cli::answerHelpOrVersion(kProgram, argc, argv))
        return *code;
    // With the wrong count, --draw is a usage error rather than being taken as the name of OUT.
    if (argc > 1 && std::strcmp(argv[1], "--draw") == 0 && argc != 6)
        return usage("--draw takes FILE WIDTH HEIGHT LABEL");
    if (argc == 6 && std::strcmp(argv[1], "--draw") == 0) {
        // Set before the application is made, so drawing text needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return draw(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    }
    // The first argument is OUT, so an option there is refused.
    if (argc > 1 && cli::isOption(argv[1]))
        return usage(std::string("unknown option ") + argv[1]);
    // This only checks that something follows OUT; options count toward it.
    if (argc < 3)
        return usage("give OUT and at least one FILE");
    imagora::StoredRecord record;
    bool marks = false;
    // Options and files may be mixed. --marks acts only on the files after it, and a repeated
    // --exam or --report replaces the earlier value.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--marks") == 0) {
            marks = true;
            continue;
        }
        if (std::strcmp(argv[i], "--exam") == 0 || std::strcmp(argv[i], "--report") == 0) {
            if (i + 1 >= argc)
                return usage(std::string(argv[i]) + " needs a value");
            // The third character tells --exam from --report.
            if (argv[i][2] == 'e') {
                record.title = tavro::client::toLibrary(QString::fromLocal8Bit(argv[++i])).toStdString();
                continue;
            }
            record.report = readAll(argv[++i]);
            if (!record.report) {
                std::fprintf(stderr, "imagora-pack: cannot read %s\n", argv[i]);
                return 1;
            }
            continue;
        }
        if (cli::isOption(argv[i]))
            return usage(std::string("unknown option ") + argv[i]);
        imagora::StoredItem item;
        const QFileInfo info(QString::fromLocal8Bit(argv[i]));
        // Only the file name goes into the record, without its folder.
        item.name = tavro::client::toLibrary(info.fileName()).toStdString();
        std::optional<std::vector<uint8_t>> data = readAll(argv[i]);
        // The kind is decided from the name and the bytes. An unreadable file or an unknown kind
        // stops the whole run, and nothing is written.
        const std::optional<imagora::ItemKind> kind = data ? imagora::itemKind(item.name, *data) : std::nullopt;
        if (!kind) {
            std::fprintf(stderr, "imagora-pack: %s is not a readable item file\n", argv[i]);
            return 1;
        }
        item.kind = *kind;
        item.data = std::move(*data);
        // Only kinds with a picture size get marks. QImageReader reads the size from the header,
        // and an unsupported file gives an invalid size, so no marks.
        if (marks) {
            switch (*kind) {
            case imagora::ItemKind::Dicom:
                sampleMarks(item, dicomSize(info.filePath()));
                break;
            case imagora::ItemKind::Picture:
            case imagora::ItemKind::Metafile:
                sampleMarks(item, QImageReader(info.filePath()).size());
                break;
            case imagora::ItemKind::Video:
            case imagora::ItemKind::Document:
                break;
            }
        }
        // Both dates come from the file's modification time.
        item.created = item.written = imagora::toDayCount(info.lastModified());
        record.items.push_back(std::move(item));
    }
    // The report dates are set to now even when no --report was given.
    record.reportCreated = record.reportWritten = imagora::toDayCount(QDateTime::currentDateTime());
    const std::optional<std::vector<uint8_t>> block = imagora::writeRecordData(record, imagora::BlockForm::Database);
    QFile out(QString::fromLocal8Bit(argv[1]));
    // Encoding failure, an open failure or a short write all exit 1; WriteOnly truncates an
    // existing OUT.
    if (!block || !out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char *>(block->data()), qint64(block->size())) != qint64(block->size())) {
        std::fprintf(stderr, "imagora-pack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
