// A 200 MB record (twenty pictures and a video) side by side with what it
// cannot be faster than (goals in brackets), run by hand in a Release build:
//   open: the record block read from the database, taken apart and its first
//         picture decoded, against `cp` of its record file (at most 1.5x)
//   save: the block built from the record and saved into the database,
//         against the save of the same block alone (at most 1.2x)
//   build/imagora/tests/imagora_record_bench
// The shared library starts when the program loads: the program runs itself
// again in a private root (TAVRO_ROOT) when none is given.
#include "bench/private_root.h"
#include "record/data.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 5;

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::vector<uint8_t> picture(int n)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return {bytes.begin(), bytes.end()};
}

imagora::StoredRecord bigRecord()
{
    imagora::StoredRecord record;
    record.title = "Benchmark";
    for (int n = 0; n < 20; ++n) {
        imagora::StoredItem item;
        item.name = "picture" + std::to_string(n) + ".bmp";
        item.data = picture(n);  // 7.7 MB each
        record.items.push_back(std::move(item));
    }
    imagora::StoredItem video;
    video.name = "clip.avi";
    video.type = '2';
    video.data.assign(90u << 20, 0x5A);
    record.items.push_back(std::move(video));
    return record;
}

}  // namespace

int main(int argc, char **argv)
{
    if (!tavro::bench::enterPrivateRoot(argv))
        return 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const std::string root = std::getenv("TAVRO_ROOT");
    const std::string db = root + "/db/";
    C06_SetDbPath(0, db.c_str());
    C03_HlavickaOpen(18, 0, 0);
    C03_PutPacientJmenoRC("Bench", "Viewer", "1", 0);
    C03_SetRecordTime(2026, 12, 13, 12, 0, 0, 0);

    const imagora::StoredRecord record = bigRecord();
    const auto block = imagora::writeRecordData(record, imagora::BlockForm::Database);
    if (!block || !C06_SaveBufferToDataBase(0, block->data(), static_cast<int32_t>(block->size()), 0, 'A', "SCAN", 0))
        return 1;
    C06_LockFile(nullptr, 0, 1);
    const std::string file = C06_GetRecordFileName2(0, 5, 1, 0);
    std::printf("record file: %.0f MB\n", static_cast<double>(fs::file_size(file)) / (1 << 20));

    double open = 0, copy = 0, save = 0, saveAlone = 0, build = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        std::vector<uint8_t> read(static_cast<std::size_t>(C06_GetRecLenFromDataBase(0, 0)));
        const int32_t got = C06_ExtractFromDatabaseToBuffer(0, read.data(), static_cast<int32_t>(read.size()), 0);
        const imagora::ReadResult result = imagora::readRecordData({read.data(), static_cast<std::size_t>(got)},
                                                                   imagora::BlockForm::Database);
        QImage first;
        if (result.status != imagora::ReadResult::Ok ||
            !first.loadFromData(result.record.items.front().data.data(),
                                static_cast<int>(result.record.items.front().data.size())))
            return 1;
        C06_LockFile(nullptr, 0, 1);
        open += seconds(start);

        start = std::chrono::steady_clock::now();
        fs::copy_file(file, root + "/copy.qdb", fs::copy_options::overwrite_existing);
        copy += seconds(start);
        // The copy's data goes to disk now, not inside the save's flush
        // (a journal commit writes other files' pending data too).
        sync();

        start = std::chrono::steady_clock::now();
        const auto built = imagora::writeRecordData(result.record, imagora::BlockForm::Database);
        build += seconds(start);
        if (!built || !C06_SaveBufferToDataBase(0, built->data(), static_cast<int32_t>(built->size()), 0, 'A', "SCAN", 0))
            return 1;
        save += seconds(start);
        C06_LockFile(nullptr, 0, 1);

        start = std::chrono::steady_clock::now();
        if (!C06_SaveBufferToDataBase(0, built->data(), static_cast<int32_t>(built->size()), 0, 'A', "SCAN", 0))
            return 1;
        saveAlone += seconds(start);
        C06_LockFile(nullptr, 0, 1);
    }
    std::printf("open %.3f s, cp %.3f s: %.2fx (goal 1.5)\n", open / kRounds, copy / kRounds, open / copy);
    std::printf("save %.3f s (building the block %.3f s), block alone %.3f s: %.2fx (goal 1.2)\n",
                save / kRounds, build / kRounds, saveAlone / kRounds, save / saveAlone);
    C03_HlavickaClose();
    tavro::bench::leavePrivateRoot();
    return 0;
}
