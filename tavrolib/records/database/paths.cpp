// Database paths, configurable names, folder and file names, PatientHash.
#include "core/files/mask_entries.h"
#include "core/frame/tool_values.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "records/database/record_copies.h"
#include "records/database/state.h"
#include "workplace/zone/zone.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c06_records.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/tavro_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tavro::database {

// constinit makes the shared state constant-initialized, so it is ready before any dynamic
// initializer uses it.
constinit State state;

namespace {

bool validDb(int32_t db)
{
    return db == 0 || db == 1;
}

// Copies `text` into a library buffer of N characters; null when it is longer.
template <std::size_t N>
const char *into(char (&buffer)[N], const std::string &text)
{
    // The buffer is left untouched when text does not fit with its terminator: for N = 300, 299
    // characters fit and 300 give null.
    if (text.size() >= N)
        return nullptr;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

// A name that stays inside its folder.
bool plainName(std::string_view name)
{
    // An empty name passes; only ".", "..", control characters and either slash are refused.
    if (name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c < 32 || c == '/' || c == '\\')
            return false;
    return true;
}

std::u16string wideItem(int32_t item, int capacity)
{
    // Takes at most capacity units and stops early at a zero; a null item gives an empty string.
    const char16_t *text = C03_WGetHlav(item);
    std::u16string out;
    if (!text)
        return out;
    for (int i = 0; i < capacity && text[i]; ++i)
        out.push_back(text[i]);
    return out;
}

std::string hex4(uint32_t value)
{
    char buffer[16];
    // Uppercase, at least four digits: 0x10C gives "010C", and a value above 0xFFFF gives more
    // digits.
    std::snprintf(buffer, sizeof buffer, "%04X", value);
    return buffer;
}

std::string patientFolder(int32_t db)
{
    std::string root = dbRoot(db);
    // Empty without a database root or a header, since the folder is built from the current
    // header's surname and hash.
    if (root.empty() || !C03_HlavickaBasePointer())
        return {};
    return root + letterFolderName() + "/" + currentPatientHash() + "/";
}

// The record file name (without folder) of the current header.
std::string recordName(bool useCodes, bool temporary)
{
    const unsigned char *h = static_cast<const unsigned char *>(C03_HlavickaBasePointer());
    if (!h)
        return {};
    // The year is a little-endian int16_t; each of the six bytes after it is printed modulo 100 in
    // two digits.
    const int year = static_cast<int16_t>(h[C03_ITEM_RECORD_YEAR] | (h[C03_ITEM_RECORD_YEAR + 1] << 8));
    char type[5] = {};
    int n = 0;
    for (; n < 4 && h[C03_ITEM_RECORD_TYPE + n]; ++n) {
        unsigned char c = h[C03_ITEM_RECORD_TYPE + n];
        // A type character may not lead out of the patient folder.
        type[n] = static_cast<char>(c < 32 || c == '/' || c == '\\' ? '_' : c);
    }
    // Without codes both are '?', so the name serves as the mask that C06_GetRecordFileName2 kind
    // 5 uses to match any letter and code.
    char letter = useCodes ? static_cast<char>(C03_CGetHlav(C03_ITEM_RECORD_LETTER)) : '?';
    char code = useCodes ? static_cast<char>(C03_CGetHlav(C03_ITEM_CODE_BYTE)) : '?';
    char name[64];
    // 8 digits, "a0", 6 digits and the type right-aligned to width 4 make 20 characters, so the
    // letter sits at index 20 and the code at 21, where C06_GetZastupFromFilename reads it. A type
    // "AB" is written as "  AB".
    std::snprintf(name, sizeof name, "%04d%02d%02da0%02d%02d%02d%4s%c%c.%s", year % 10000, h[C03_ITEM_RECORD_YEAR + 2] % 100,
                  h[C03_ITEM_RECORD_YEAR + 3] % 100, h[C03_ITEM_RECORD_YEAR + 4] % 100, h[C03_ITEM_RECORD_YEAR + 5] % 100, h[C03_ITEM_RECORD_YEAR + 6] % 100, type, letter, code,
                  state.names[temporary ? 3 : 0]);
    return name;
}

std::string infoName()
{
    // names[2] is the info file's base name and names[1] its extension.
    return std::string(state.names[2]) + "." + state.names[1];
}

}  // namespace

int applicationMode()
{
    return C00_ApplicationMode(-1);
}

std::string dbRoot(int32_t db)
{
    const char *path = C06_GetDbPath(db);
    if (!path || !*path)
        return {};
    std::string root = path;
    // The root always ends in '/', so callers append names directly; it is empty when no path is
    // set.
    if (root.back() != '/')
        root.push_back('/');
    return root;
}

std::string indexFile(int32_t db, int32_t kind)
{
    const bool known = kind == 'p' || kind == 'i' || kind == 'v' || (kind >= '1' && kind <= '7');
    // Other kinds give an empty name, which C06_TestDbIndexChange treats as an absent file.
    if (!known)
        return {};
    std::string folder;
    // In temporary index mode every index file comes from the temporary folder, not from the root
    // of the database asked for.
    if (state.tempIndexMode) {
        const char *temp = C06_DbIdxTempMode(-1, 0);
        folder = temp ? temp : "";
    } else {
        folder = dbRoot(db);
    }
    if (folder.empty())
        return {};
    const int mode = applicationMode();
    const char *ext = mode == 1 ? ".fbd" : mode == 2 ? ".vbd" : ".xbd";
    // Example: root "/db/", kind 'p' and mode 1 give "/db/_f01p.fbd".
    return folder + "_f01" + static_cast<char>(kind) + ext;
}

std::string letterFolderName()
{
    // The first UTF-16 unit of the surname (item 128) in hex, prefixed "v" in mode 2; an empty
    // surname gives "0000".
    std::u16string surname = wideItem(128, 30);
    uint32_t first = surname.empty() ? 0 : surname[0];
    return (applicationMode() == 2 ? "v" : "") + hex4(first);
}

bool isLetterFolderName(std::string_view name, bool veterinary)
{
    // Exactly four uppercase hex digits, as hex4 writes them, after an optional 'v' or 'V' when
    // veterinary; lowercase digits are refused.
    if (veterinary && !name.empty() && (name[0] == 'v' || name[0] == 'V'))
        name.remove_prefix(1);
    if (name.size() != 4)
        return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

std::string currentPatientHash()
{
    const char *hash = C06_GetHlavickaHashString();
    return hash ? hash : "";
}

}  // namespace tavro::database

using namespace tavro;
using namespace tavro::database;

TAVRO_API const char *C06_GetDbPath(int32_t db)
{
    static char empty[1];
    if (!validDb(db))
        return empty;
    // A path the open zone holds wins over this process's own stored path.
    if (zone::open()) {
        const char *shared = zone::dbPath(db);
        if (shared && *shared)
            return shared;
    }
    return state.dbPath[db];
}

TAVRO_API int32_t C06_SetDbPath(int32_t db, const char *path)
{
    if (!validDb(db))
        return 0;
    char folder[300] = {};
    // A null or empty path clears the stored one and returns 0, the same value as a refusal, so 0
    // alone does not tell the two apart.
    if (path && *path) {
        if (std::strlen(path) > static_cast<std::size_t>(kPathCopy))
            return 0;
        C00_ZjistiCestuJmeno(path, 20 | C00_PATH_SLASH, folder, sizeof folder - 1);
        // A path that names no folder is refused, not stored as empty.
        if (!folder[0])
            return 0;
    }
    const std::size_t length = std::strlen(folder);
    if (length > static_cast<std::size_t>(kPathCopy))
        return 0;
    std::memcpy(state.dbPath[db], folder, length + 1);
    if (zone::open())
        zone::setDbPath(db, folder);
    return static_cast<int32_t>(length);
}

TAVRO_API const char *C06_GetRecomendedDbPath(void)
{
    static char buffer[300];
    const char *name = applicationMode() == 2 ? "QdvData/" : "QdData/";
    const char *special = C11_GetSpecialFolders(5006);
    // Without special folder 5006 the root "/" is used.
    std::string base = special && *special ? special : "/";
    if (base.back() != '/')
        base.push_back('/');
    return into(buffer, base + name);
}

TAVRO_API int32_t C06_TestDbPathRoot(const char *path)
{
    // A null path gives 64, the longest length accepted. An empty or longer path gives 0;
    // otherwise the result is 1 for a drive letter and colon, 2 for a leading backslash, 3 for a
    // leading slash, and 0 for anything else.
    if (!path)
        return 64;
    const std::size_t length = std::strlen(path);
    if (length == 0 || length > 64)
        return 0;
    if (length >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return 1;
    if (path[0] == '\\')
        return 2;
    if (path[0] == '/')
        return 3;
    return 0;
}

TAVRO_API const char *C06_GetSetDbFullDataFileExtension(int32_t which, const char *value)
{
    if (which < 1 || which > 4)
        return nullptr;
    // which 1 to 4 picks names[0] to names[3]: the record and info extensions, the info base name
    // and the temporary record extension used by recordName and infoName. A value that is too long
    // or not a plain name is ignored, and the current name is returned.
    char *name = state.names[which - 1];
    if (value) {
        const std::size_t length = std::strlen(value);
        if (length <= static_cast<std::size_t>(kNameMax) && plainName(value))
            std::memcpy(name, value, length + 1);
    }
    return name;
}

TAVRO_API TavroBool C06_TestAllowedDrive(const char *path, int32_t purpose)
{
    (void)purpose;
    return tool::driveAllowed(path ? path : "") ? 1 : 0;
}

TAVRO_API const char *C06_GetDbFolderFile(int32_t db, const char *file, int32_t level)
{
    static char buffer[kFolderFileMax + 1];
    // Level -2 is the database root, -1 the letter folder and 0 the patient folder; the last two
    // need a header. file may be null or empty to get the folder alone.
    if (level < -2 || level > 0 || (file && *file && !plainName(file)))
        return nullptr;
    std::string folder;
    if (level == -2) {
        folder = dbRoot(db);
    } else if (C03_HlavickaBasePointer()) {
        std::string root = dbRoot(db);
        if (!root.empty())
            folder = level == -1 ? root + letterFolderName() + "/" : patientFolder(db);
    }
    if (folder.empty())
        return nullptr;
    return into(buffer, folder + (file ? file : ""));
}

TAVRO_API const char *C06_GetInfoPathFileName(int32_t db)
{
    static char buffer[300];
    // A negative db gives the info file name without a folder.
    if (db < 0)
        return into(buffer, infoName());
    std::string folder = patientFolder(db);
    if (folder.empty())
        return nullptr;
    return into(buffer, folder + infoName());
}

TAVRO_API const char *C06_GetRecordFileName(int32_t db, TavroBool useCodes, TavroBool infoFile,
                                           TavroBool inFolder, TavroBool temporary)
{
    static char buffer[300];
    // infoFile wins; useCodes and temporary shape only a record name.
    std::string name = infoFile ? infoName() : recordName(useCodes & 1, temporary & 1);
    if (name.empty() || !C03_HlavickaBasePointer())
        return nullptr;
    if (inFolder & 1) {
        std::string folder = patientFolder(db);
        if (folder.empty())
            return nullptr;
        name = folder + name;
    }
    return into(buffer, name);
}

TAVRO_API const char *C06_GetRecordFileName2(int32_t db, int32_t kind, TavroBool inFolder, TavroBool temporary)
{
    static char buffer[300];
    // Kinds 1 and 3 give the record name with and without codes, and 2 and 4 the info name. Kind 5
    // gives the newest record the '?' mask matches, and kind 6 the info file only when it exists.
    switch (kind) {
    case 1:
    case 3: {
        const char *name = C06_GetRecordFileName(db, kind == 1, 0, inFolder, temporary);
        return name ? into(buffer, name) : nullptr;
    }
    case 2:
    case 4: {
        const char *name = C06_GetRecordFileName(db, 0, 1, inFolder, temporary);
        return name ? into(buffer, name) : nullptr;
    }
    case 5: {
        const char *mask = C06_GetRecordFileName(db, 0, 0, 1, temporary);
        if (!mask)
            return nullptr;
        // Of the files the mask finds, the newest copy is the record.
        std::vector<std::string> matches;
        for (const files::MaskEntry &entry : files::entriesMatching(mask))
            if (!entry.folder)
                matches.push_back(entry.path);
        std::string name = newestCopy(matches);
        if (name.empty())
            return nullptr;
        if (!(inFolder & 1))
            name = name.substr(name.rfind('/') + 1);
        return into(buffer, name);
    }
    case 6: {
        const char *info = C06_GetRecordFileName(db, 0, 1, 1, 0);
        if (!info || !platform::fileExists(info))
            return nullptr;
        std::string name = info;
        if (!(inFolder & 1))
            name = name.substr(name.rfind('/') + 1);
        return into(buffer, name);
    }
    default:
        return nullptr;
    }
}

TAVRO_API char C06_GetZastupFromFilename(const char *name)
{
    if (!name)
        return 0;
    std::string_view text = name;
    const std::size_t slash = text.find_last_of("/\\");
    if (slash != std::string_view::npos)
        text.remove_prefix(slash + 1);
    // Names of 25 characters or fewer give 0; in a longer name built by recordName, index 21 holds
    // the code byte.
    if (text.size() <= 25)
        return 0;
    char code = text[21];
    return code >= 'a' && code <= 'z' ? static_cast<char>(code - 'a' + 'A') : code;
}

TAVRO_API const char *C06_GetPacHashString(const char16_t *surname, const char16_t *firstName,
                                          const char16_t *identifier, const char16_t *secondIdentifier)
{
    static char buffer[80];
    auto text = [](const char16_t *p) { return p ? std::u16string(p) : std::u16string(); };
    std::u16string s = text(surname), f = text(firstName), id = text(identifier), second = text(secondIdentifier);
    const bool mode2 = applicationMode() == 2;
    // Surname, first name and identifier joined by single spaces, plus the second identifier in
    // mode 2 when it is not empty.
    std::u16string t = s + u" " + f + u" " + id;
    if (mode2 && !second.empty())
        t += u" " + second;
    const int32_t length = static_cast<int32_t>(t.size());
    // 32-bit arithmetic that wraps around, read as signed at the end.
    uint32_t x = 0, sum = 0, weighted = 0, mirrored = 0;
    int32_t minimum = 100000, maximum = 0;
    // The loop starts at 1, so the first character stays out of every sum; each character is
    // paired with its mirror at length - i.
    for (int32_t i = 1; i < length; ++i) {
        const uint32_t c = t[static_cast<std::size_t>(i)];
        const uint32_t m = t[static_cast<std::size_t>(length - i)];
        x ^= c;
        sum += c;
        weighted += static_cast<uint32_t>(i) * c;
        mirrored += c * m;
        // Only characters above the space count for minimum and maximum. Without any, minimum
        // stays 100000, printed as 100000 % 0xFFFF = 0x86A1.
        if (c > 32) {
            minimum = std::min<int32_t>(minimum, static_cast<int32_t>(c));
            maximum = std::max<int32_t>(maximum, static_cast<int32_t>(c));
        }
    }
    uint32_t firstSurname = s.empty() ? 0 : s[0];
    // In mode 2, the second identifier's first unit is added to the surname's first unit when the
    // sum still fits four hex digits.
    if (mode2 && !second.empty() && firstSurname + second[0] <= 0xFFFF)
        firstSurname += second[0];
    auto mod = [](uint32_t v) { return static_cast<int32_t>(v) % 0xFFFF; };
    // length % 255 fills two digits: a length of 300 gives "2D".
    std::snprintf(buffer, sizeof buffer, "%04X%04X%04X%02X%04X%04X%04X%04X%04X%04X", firstSurname,
                  static_cast<unsigned>(f.empty() ? 0 : f[0]), static_cast<unsigned>(id.empty() ? 0 : id[0]),
                  static_cast<unsigned>(length % 255), static_cast<unsigned>(mod(x)),
                  static_cast<unsigned>(mod(sum)), static_cast<unsigned>(mod(weighted)),
                  static_cast<unsigned>(mod(mirrored)), static_cast<unsigned>(minimum % 0xFFFF),
                  static_cast<unsigned>(maximum % 0xFFFF));
    return buffer;
}

TAVRO_API const char *C06_GetHlavickaHashString(void)
{
    if (!C03_HlavickaBasePointer())
        return nullptr;
    // Read in the argument order of C06_GetPacHashString: items 128 (30 units), 190, 232 and 233
    // (20 each).
    std::u16string s = wideItem(128, 30), f = wideItem(190, 20), id = wideItem(232, 20), second = wideItem(233, 20);
    return C06_GetPacHashString(s.c_str(), f.c_str(), id.c_str(), second.c_str());
}

TAVRO_API TavroBool C06_CreateSwitchDbFolder(int32_t db, TavroBool create, TavroBool createParents)
{
    std::string folder = patientFolder(db);
    if (folder.empty())
        return 0;
    // An existing folder counts as success even without the create flag.
    if (platform::fileStatus(folder).isFolder())
        return 1;
    if (!(create & 1) || !C06_TestAllowedDrive(folder.c_str(), 17))
        return 0;
    if (createParents & 1)
        return platform::makeFolders(folder) ? 1 : 0;
    // Without parents only the patient folder itself is made.
    std::string parent = platform::folderOf(folder.substr(0, folder.size() - 1));
    // Without createParents the parent, which is the letter folder, must already exist; cutting
    // the trailing slash makes folderOf return it.
    if (!platform::fileStatus(parent).isFolder())
        return 0;
    return platform::makeFolders(folder) ? 1 : 0;
}

TAVRO_API char *C06_GetDbIndexFileName(int32_t db, int32_t kind, char *buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return nullptr;
    std::string file = indexFile(db, kind);
    // A name that does not fit with its terminator gives null and leaves buffer as it was.
    if (file.empty() || file.size() >= static_cast<std::size_t>(size))
        return nullptr;
    std::memcpy(buffer, file.c_str(), file.size() + 1);
    return buffer;
}

TAVRO_API const char *C06_DbIdxTempMode(int32_t on, TavroBool reset)
{
    static char buffer[300];
    // Values other than 0 and 1 leave the mode as it is, so -1 only asks.
    if (on == 0 || on == 1)
        state.tempIndexMode = on == 1;
    if (reset & 1)
        buffer[0] = 0;
    if (!state.tempIndexMode)
        return "";
    // The folder from C04_PS_GetFolderFile(11, ...) is made once and cached until reset. An empty
    // result means the mode is off or the folder could not be made.
    if (!buffer[0]) {
        const char *folder = C04_PS_GetFolderFile(11, 0, 0, nullptr, nullptr, nullptr);
        if (!folder || !*folder)
            return "";
        std::string path = folder;
        if (path.back() != '/')
            path.push_back('/');
        if (!platform::makeFolders(path) || !into(buffer, path))
            return "";
    }
    return buffer;
}

TAVRO_API int32_t Tavro_IsLetterFolderName(const char *name, int32_t veterinary)
{
    return name && tavro::database::isLetterFolderName(name, veterinary != 0) ? 1 : 0;
}
