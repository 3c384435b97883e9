// A 200 MB record (twenty pictures and a video) side by side with what it
// cannot be faster than (goals in brackets), as the viewer reads and writes
// it, run by hand in a Release build:
//   open: the record block read from the database into one buffer, taken
//         apart into views of it and its first picture decoded, against `cp`
//         of its record file (at most 1.5x)
//   save: the block's pieces built from the record and saved into the
//         database, against the save of the same block, joined, alone (at
//         most 1.2x)
// Each side runs five times, in turns; the medians are compared.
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 5;

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    video.kind = imagora::ItemKind::Video;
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

    std::vector<double> open, copy, save, saveAlone, build;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        const int32_t length = C06_GetRecLenFromDataBase(0, 0);
        const std::shared_ptr<uint8_t[]> read = std::make_shared_for_overwrite<uint8_t[]>(std::size_t(length));
        const int32_t got = C06_ExtractFromDatabaseToBuffer(0, read.get(), length, 0);
        const imagora::ReadResult result = imagora::readRecordData(
            {read.get(), static_cast<std::size_t>(std::max(got, 0))}, imagora::BlockForm::Database, read);
        QImage first;
        if (result.status != imagora::ReadResult::Ok ||
            !first.loadFromData(result.record.items.front().data.data(),
                                static_cast<int>(result.record.items.front().data.size())))
            return 1;
        C06_LockFile(nullptr, 0, 1);
        open.push_back(seconds(start));

        start = std::chrono::steady_clock::now();
        fs::copy_file(file, root + "/copy.qdb", fs::copy_options::overwrite_existing);
        copy.push_back(seconds(start));
        // The copy's data goes to disk now, not inside the save's flush
        // (a journal commit writes other files' pending data too).
        sync();

        start = std::chrono::steady_clock::now();
        const auto pieces = imagora::recordPieces(result.record, imagora::BlockForm::Database);
        if (!pieces)
            return 1;
        std::vector<TavroDataPiece> list;
        for (std::span<const uint8_t> piece : pieces->pieces)
            list.push_back({piece.data(), static_cast<int32_t>(piece.size())});
        build.push_back(seconds(start));
        if (!C06_SavePiecesToDataBase(0, list.data(), static_cast<int32_t>(list.size()), 0, 'A', "SCAN", 0))
            return 1;
        save.push_back(seconds(start));
        C06_LockFile(nullptr, 0, 1);

        // The bare save of the same block, joined outside the timing.
        const auto joined = imagora::writeRecordData(result.record, imagora::BlockForm::Database);
        sync();
        start = std::chrono::steady_clock::now();
        if (!joined || !C06_SaveBufferToDataBase(0, joined->data(), static_cast<int32_t>(joined->size()), 0, 'A', "SCAN", 0))
            return 1;
        saveAlone.push_back(seconds(start));
        C06_LockFile(nullptr, 0, 1);
        sync();
    }
    std::printf("medians of %d runs\n", kRounds);
    std::printf("open %.3f s, cp %.3f s: %.2fx (goal 1.5)\n", median(open), median(copy), median(open) / median(copy));
    std::printf("save %.3f s (building the pieces %.3f s), block alone %.3f s: %.2fx (goal 1.2)\n", median(save),
                median(build), median(saveAlone), median(save) / median(saveAlone));
    C03_HlavickaClose();
    tavro::bench::leavePrivateRoot();
    return 0;
}
