// The record database against its limits, side by side:
//   IndexInsert / IndexCopy:     one patient put into an index of 100,000
//                                patients, against a plain copy of that file
//                                (write, flush, rename): an insert rewrites
//                                the whole file, so the copy is the limit
//   IndexSearch / SqliteSearch:  a binary search in that index, against an
//                                indexed point query of SQLite on the same
//                                keys in this process
//   RecordSave / PlainSave:      a 1 MB record saved into the database,
//                                against write + flush + rename of the same
//                                bytes
// The shared library starts when the program loads: the program runs itself
// again in a private root (TAVRO_ROOT) when none is given.
#include "bench/private_root.h"
#include "records/database/state.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPatients = 100000;
constexpr int kUnits = 70;

// Patient n's name in base 5 with even digits: with bit 0 of every weight
// cleared, neighbouring digits would weigh the same.
std::u16string patientName(int n)
{
    std::u16string name = u"P000000000";
    for (int i = 9; i > 0 && n > 0; --i, n /= 5)
        name[static_cast<std::size_t>(i)] = static_cast<char16_t>(u'0' + 2 * (n % 5));
    name.resize(kUnits, u' ');
    return name;
}

std::string entryBytes(const std::u16string &entry)
{
    std::string bytes;
    for (char16_t c : entry) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// The test database: an index of the even patients 0, 2, 4 ... so that the
// odd ones can be inserted between them, the same keys in SQLite, and a
// header with a patient for the record saves.
struct Fixture {
    std::string root, index, work, copy, plain;
    sqlite3 *sql = nullptr;
    sqlite3_stmt *query = nullptr;
    std::string record = std::string(1 << 20, 'r');

    Fixture()
    {
        root = std::getenv("TAVRO_ROOT");
        const std::string db = root + "/db/";
        fs::create_directories(db);
        index = db + "base.fbd";
        work = db + "_f01p.fbd";
        copy = db + "copy.fbd";
        plain = db + "plain.bin";
        std::string file(tavro::database::kHeadSize, '\0');
        std::memcpy(file.data(), tavro::database::kMagic, sizeof tavro::database::kMagic);
        file[10] = 0x00, file[11] = 0x40, file[20] = 1, file[24] = static_cast<char>(2 * kUnits);
        for (int n = 0; n < kPatients; ++n) {
            std::string bytes = entryBytes(patientName(2 * n));
            for (std::size_t j = 0; j < bytes.size(); ++j)
                bytes[j] = static_cast<char>(bytes[j] ^ (j % 2 ? tavro::database::kKeyOdd : tavro::database::kKeyEven));
            file += bytes;
        }
        std::ofstream(index, std::ios::binary) << file;

        sqlite3_open((db + "keys.sqlite").c_str(), &sql);
        sqlite3_exec(sql, "CREATE TABLE p(name BLOB PRIMARY KEY); BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(sql, "INSERT INTO p VALUES(?)", -1, &insert, nullptr);
        for (int n = 0; n < kPatients; ++n) {
            const std::string key = entryBytes(patientName(2 * n));
            sqlite3_bind_blob(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(sql, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(sql, "SELECT rowid FROM p WHERE name = ?", -1, &query, nullptr);

        C06_SetDbPath(0, db.c_str());
        C03_HlavickaOpen(5, 0, 0);
        C03_PutPacientJmenoRC("Bench", "Record", "1", 0);
        C03_SetRecordTime(2026, 12, 13, 12, 0, 0, 0);
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void copyFile(const std::string &from, const std::string &to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Writes `bytes` to a new file, flushes it and renames it over `target`.
void writeFlushRename(const std::string &target, const char *bytes, std::size_t size)
{
    const std::string temp = target + ".new";
    FILE *out = std::fopen(temp.c_str(), "wb");
    std::fwrite(bytes, 1, size, out);
    std::fflush(out);
    fsync(fileno(out));
    std::fclose(out);
    std::rename(temp.c_str(), target.c_str());
}

void IndexInsert(benchmark::State &state)
{
    Fixture &f = fixture();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copyFile(f.index, f.work);
        const std::string entry = entryBytes(patientName(2 * (n++ % kPatients) + 1));
        state.ResumeTiming();
        const int32_t at = C06_PoradiPolozkyPlus1(f.work.c_str(), entry.data(), kUnits, 0, 1);
        if (at <= 0 || C06_VlozPolozku(f.work.c_str(), at - 1, entry.data(), kUnits, 1) != 1)
            state.SkipWithError("insert failed");
    }
}
BENCHMARK(IndexInsert)->Unit(benchmark::kMillisecond);

void IndexCopy(benchmark::State &state)
{
    Fixture &f = fixture();
    std::ifstream in(f.index, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        std::ifstream again(f.index, std::ios::binary);
        std::string read((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
        writeFlushRename(f.copy, read.data(), read.size());
    }
}
BENCHMARK(IndexCopy)->Unit(benchmark::kMillisecond);

void IndexSearch(benchmark::State &state)
{
    Fixture &f = fixture();
    int n = 0;
    for (auto _ : state) {
        const std::string key = entryBytes(patientName(2 * ((n++ * 7919) % kPatients)));
        benchmark::DoNotOptimize(C06_PoradiPolozkyPlus1(f.index.c_str(), key.data(), kUnits, 0, 1));
    }
}
BENCHMARK(IndexSearch)->Unit(benchmark::kMicrosecond);

void SqliteSearch(benchmark::State &state)
{
    Fixture &f = fixture();
    int n = 0;
    for (auto _ : state) {
        const std::string key = entryBytes(patientName(2 * ((n++ * 7919) % kPatients)));
        sqlite3_bind_blob(f.query, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(f.query) != SQLITE_ROW)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(sqlite3_column_int64(f.query, 0));
        sqlite3_reset(f.query);
    }
}
BENCHMARK(SqliteSearch)->Unit(benchmark::kMicrosecond);

void RecordSave(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        if (!C06_SaveBufferToDataBase(0, f.record.data(), static_cast<int32_t>(f.record.size()), 0, 'A', "BNCH", 0))
            state.SkipWithError("save failed");
    C06_LockFile(nullptr, 0, 1);
}
BENCHMARK(RecordSave)->Unit(benchmark::kMillisecond);

void PlainSave(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        writeFlushRename(f.plain, f.record.data(), f.record.size());
}
BENCHMARK(PlainSave)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (!tavro::bench::enterPrivateRoot(argv))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tavro::bench::leavePrivateRoot();
    return 0;
}
