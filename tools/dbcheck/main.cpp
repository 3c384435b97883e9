// tavrodbcheck [--repair] FOLDER: checks a record database folder and
// prints what it finds. Exit code 0 clean, 1 problems found, 2 usage or no
// such folder.
//
// Checked: every index file has a valid header, the expected entry length
// and whole entries, its entries are strictly sorted (with the folder's sort
// table and the file's ch-sorting); the patient indexes hold the same
// number of entries; every patient folder belongs to an entry of the name
// index and holds its information file; record files are at least a header
// long, and each record has one file (a writer killed between putting a
// record in place and removing its old names leaves older copies); no
// temporary file is left behind. --repair first removes the older copies,
// as the library's repair does, under the record writers' lock.
#include "command_line.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c06_records.h"
#include "tavrolib/tavro_records.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int problems = 0;

void problem(const std::string &text)
{
    std::printf("PROBLEM %s\n", text.c_str());
    ++problems;
}

void note(const std::string &text)
{
    std::printf("%s\n", text.c_str());
}

bool isTemporary(const std::string &name)
{
    return name.rfind(".~tavro", 0) == 0 || (name.size() > 4 && name.compare(name.size() - 4, 4, ".$$$") == 0);
}

// A field of a wide entry without its trailing spaces.
std::u16string field(const char16_t *entry, int from, int width)
{
    std::u16string text(entry + from, entry + from + width);
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
    return text;
}

struct IndexResult {
    bool present = false;
    int32_t count = -1;
    std::vector<std::u16string> entries;
};

IndexResult checkIndex(const std::string &file, const std::string &name, int32_t length, int32_t start)
{
    IndexResult result;
    if (!fs::exists(file))
        return result;
    result.present = true;
    const int32_t count = C06_GetPocetPolozek(file.c_str(), length, 1);
    if (count == -1) {
        problem(name + ": not an index file (broken header)");
        return result;
    }
    if (count == -2) {
        problem(name + ": entries are not " + std::to_string(length) + " wide characters, or the last one is cut short");
        return result;
    }
    if (!C06_GetDbheader(file.c_str()) && fs::file_size(file) > 0) {
        problem(name + ": shorter than an index header");
        return result;
    }
    result.count = count;
    std::u16string previous;
    for (int32_t i = 0; i < count; ++i) {
        const auto *entry = static_cast<const char16_t *>(C06_NactiPolozku(file.c_str(), i, length, 1));
        if (!entry) {
            problem(name + ": entry " + std::to_string(i) + " cannot be read");
            result.count = -1;
            return result;
        }
        std::u16string current(entry, entry + length);
        if (i > 0 && C06_StringWideSort(previous.data(), current.data(), length, start, 1) >= 0)
            problem(name + ": entries " + std::to_string(i - 1) + " and " + std::to_string(i) +
                    " are out of order or equal");
        result.entries.push_back(current);
        previous = std::move(current);
    }
    note(name + ": " + std::to_string(count) + " entries");
    return result;
}

namespace cli = tavro::command_line;

cli::Program program()
{
    return {"tavrodbcheck",
            "Usage: tavrodbcheck [--repair] FOLDER\n"
            "Checks the record database in FOLDER: index files readable and sorted, patient\n"
            "folders against the name index, record files (one file for each record), no\n"
            "temporary files left.\n"
            "\n"
            "      --repair   first remove the older copies of records (the newest copy of a\n"
            "                 record is the one every program reads)\n"
            "  -h, --help     show this help and exit\n"
            "      --version  show the version and exit\n"
            "\n"
            "Exit status: 0 clean, 1 problems found, 2 a usage error or no such folder.\n"};
}

// Runs before the library loads (and starts): -1 when the check may run.
int checkCommandLine(int argc, char **argv)
{
    if (auto code = cli::answerHelpOrVersion(program(), argc, argv))
        return *code;
    const int first = argc > 1 && std::string(argv[1]) == "--repair" ? 2 : 1;
    if (argc > first && cli::isOption(argv[first]))
        return cli::usageError(program(), std::string("unknown option ") + argv[first]);
    if (argc != first + 1)
        return cli::usageError(program(), "give one FOLDER");
    return -1;
}

}  // namespace

TAVRO_COMMAND_LINE_BEFORE_LIBRARY(checkCommandLine)

int main(int argc, char **argv)
{
    std::error_code error;
    const bool repair = argc == 3;
    const fs::path root = argv[argc - 1];
    if (!fs::is_directory(root, error))
        return cli::usageError(program(), std::string(argv[argc - 1]) + " is not a folder");

    // The application mode follows from the index files there.
    int mode = 1;
    if (fs::exists(root / "_f01p.vbd"))
        mode = 2;
    else if (fs::exists(root / "_f01p.xbd"))
        mode = 0;
    C00_ApplicationMode(mode);
    const char *ext = mode == 1 ? ".fbd" : mode == 2 ? ".vbd" : ".xbd";
    const int32_t length = mode == 2 ? 110 : 70;

    std::string folder = root.string();
    if (folder.back() != '/')
        folder.push_back('/');
    C06_SetDbPath(0, folder.c_str());
    // The folder's own sort table; without one every unit weighs its value.
    if (fs::exists(root / "_s16.tab"))
        C06_OpenWideSortTable(0, 0);
    else
        note("no sort table _s16.tab");
    if (repair) {
        const int32_t removed = C06_RemoveOlderRecordCopies(0);
        if (removed < 0)
            return cli::failure(program(), "cannot repair " + folder + ": no access, or the record lock cannot be had");
        note("removed " + std::to_string(removed) + " older copies of records");
    }

    const IndexResult byName = checkIndex(folder + "_f01p" + ext, std::string("_f01p") + ext, length, 0);
    const IndexResult byId = checkIndex(folder + "_f01i" + ext, std::string("_f01i") + ext, length, mode == 2 ? 70 : 50);
    std::vector<IndexResult> patientIndexes = {byName, byId};
    if (mode == 2)
        patientIndexes.push_back(checkIndex(folder + "_f01v" + ext, std::string("_f01v") + ext, length, 50));
    for (char kind = '1'; kind <= '7'; ++kind) {
        const std::string name = std::string("_f01") + kind + ext;
        checkIndex(folder + name, name, 96, 0);
    }
    bool anyIndex = false;
    for (const IndexResult &index : patientIndexes) {
        anyIndex = anyIndex || index.present;
        if (index.present && byName.present && index.count >= 0 && byName.count >= 0 && index.count != byName.count)
            problem("the patient indexes hold different numbers of entries");
    }
    for (const IndexResult &index : patientIndexes)
        if (anyIndex && !index.present)
            problem("a patient index file is missing");

    // Patient folders named by the entries of the name index.
    std::set<std::string> expected;
    for (const std::u16string &entry : byName.entries) {
        const char16_t *e = entry.c_str();
        const std::u16string surname = field(e, 0, 30), first = field(e, 30, 20);
        const std::u16string second = mode == 2 ? field(e, 50, 20) : std::u16string();
        const std::u16string id = mode == 2 ? field(e, 70, 40) : field(e, 50, 20);
        if (surname.empty() && first.empty() && id.empty() && second.empty())
            continue;  // the blank patient of a new database
        char letter[8];
        std::snprintf(letter, sizeof letter, "%s%04X", mode == 2 ? "v" : "", static_cast<unsigned>(surname[0]));
        const char *hash = C06_GetPacHashString(surname.c_str(), first.c_str(), id.c_str(), second.c_str());
        expected.insert(std::string(letter) + "/" + (hash ? hash : ""));
    }

    const std::string infoName = std::string(C06_GetSetDbFullDataFileExtension(3, nullptr)) + "." +
                                 C06_GetSetDbFullDataFileExtension(2, nullptr);
    const std::string recordExt = std::string(".") + C06_GetSetDbFullDataFileExtension(1, nullptr);
    std::set<std::string> found;
    for (const auto &entry : fs::directory_iterator(root, error)) {
        std::string name = entry.path().filename().string();
        if (isTemporary(name)) {
            problem("temporary file left: " + name);
            continue;
        }
        if (!entry.is_directory())
            continue;
        if (!Tavro_IsLetterFolderName(name.c_str(), mode == 2))
            continue;
        for (const auto &patient : fs::directory_iterator(entry.path(), error)) {
            const std::string key = name + "/" + patient.path().filename().string();
            if (!patient.is_directory()) {
                problem("a file in a letter folder: " + key);
                continue;
            }
            found.insert(key);
            if (!expected.count(key))
                problem("patient folder without an index entry: " + key);
            if (!fs::exists(patient.path() / infoName))
                problem("patient folder without its information file: " + key);
            // Record files by their record: the name without letter and code.
            std::map<std::string, std::vector<std::string>> copies;
            for (const auto &file : fs::directory_iterator(patient.path(), error)) {
                const std::string fileName = file.path().filename().string();
                if (isTemporary(fileName))
                    problem("temporary file left: " + key + "/" + fileName);
                else if (file.path().extension() == recordExt &&
                         (fileName.size() != 22 + recordExt.size() || fs::file_size(file.path(), error) < 8192))
                    problem("not a record file: " + key + "/" + fileName);
                else if (file.path().extension() == recordExt)
                    copies[std::string(fileName).erase(20, 2)].push_back(fileName);
            }
            for (auto &[record, files] : copies) {
                if (files.size() < 2)
                    continue;
                std::sort(files.begin(), files.end());
                std::string names;
                for (const std::string &name : files)
                    names += (names.empty() ? "" : ", ") + name;
                problem("copies of one record in " + key + ": " + names +
                        " (the newest is read; --repair removes the others)");
            }
        }
    }
    std::size_t withoutFolder = 0;
    for (const std::string &key : expected)
        if (!found.count(key))
            ++withoutFolder;
    if (withoutFolder)
        note(std::to_string(withoutFolder) + " patients have no folder yet");
    note(std::to_string(found.size()) + " patient folders");

    if (problems) {
        std::printf("%d problems\n", problems);
        return 1;
    }
    std::printf("clean\n");
    return 0;
}
