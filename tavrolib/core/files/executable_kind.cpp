// Module C00: which kind of executable a file is.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/files/compare.h"
#include "core/files/path_text.h"
#include "platform/binary_file.h"
#include "platform/elf_kind.h"

#include <algorithm>

using namespace tavro;

namespace {

// A name ending in ".COM" counts as a COM program only when the file is at most this many bytes
// long; a larger file goes on to the header tests.
constexpr uint64_t kMaxComSize = 65535;
constexpr size_t kHeadSize = 128;
constexpr size_t kPeHeadSize = 520;
// The 16-bit word at byte 24 of an "MZ" head must equal this value before the file is searched for
// a PE header; any other value makes it a DOS program.
constexpr uint16_t kPeRelocationOffset = 64;
constexpr uint16_t kDllFlag = 0x2000;

// True only when `name` is strictly longer than `extension` and ends with it, ignoring case. For
// example, "a.com" matches ".COM", but ".COM" alone does not.
bool named(std::string_view name, std::string_view extension)
{
    return name.size() > extension.size() &&
           text::equalNoCase(name.substr(name.size() - extension.size()), extension);
}

// A file that begins with "MZ": a DOS program, or a PE program or library.
int32_t mzKind(const platform::BinaryFile &file, const uint8_t *head, std::string_view name)
{
    platform::Fields fields(head, false);
    if (fields.u16(24) != kPeRelocationOffset)
        return C00_EXEC_DOS;
    // The 32-bit value at byte 60 of the head gives where the "PE" signature is looked for.
    uint64_t offset = fields.u32(60);
    uint8_t pe[kPeHeadSize] = {};
    // The inner min keeps the subtraction from wrapping when `offset` lies past the end of the
    // file, so such an offset gives 0 bytes. For example, a file of 300 bytes with offset 256
    // gives 44 bytes.
    size_t length = static_cast<size_t>(std::min<uint64_t>(kPeHeadSize, file.size() - std::min(file.size(), offset)));
    // At least 24 bytes are needed so that the word at 22, read below, lies inside the bytes
    // actually read.
    bool isPe = length >= 24 && file.read(offset, pe, length) && pe[0] == 'P' && pe[1] == 'E' && pe[2] == 0 &&
                pe[3] == 0;
    // A ".DLL" name makes the file a library even when no PE header was found or its flag bit is
    // clear.
    if ((isPe && (platform::Fields(pe, false).u16(22) & kDllFlag)) || named(name, ".DLL"))
        return C00_EXEC_LIBRARY;
    return C00_EXEC_PROGRAM;
}

int32_t elfExecutableKind(const platform::BinaryFile &file)
{
    // A foreign library is reported as a program, not as a library.
    switch (platform::elfKind(file)) {
    case platform::ElfKind::Program:
    case platform::ElfKind::ForeignLibrary:
        return C00_EXEC_PROGRAM;
    case platform::ElfKind::Library:
        return C00_EXEC_LIBRARY;
    default:
        return C00_EXEC_NONE;
    }
}

}  // namespace

namespace tavro::files {

// The ".COM" test comes before any read, so a small ".COM" file is a COM program whatever bytes it
// begins with. A file that cannot be opened or read is judged by its name alone.
int32_t executableKind(const std::string &path, std::string_view name)
{
    platform::BinaryFile file(path);
    if (file.isOpen() && file.size() <= kMaxComSize && named(name, ".COM"))
        return C00_EXEC_COM;
    uint8_t head[kHeadSize] = {};
    // For a file shorter than the head, only its own bytes are read and the rest of `head` stays
    // zero.
    size_t length = static_cast<size_t>(std::min<uint64_t>(kHeadSize, file.size()));
    if (!file.isOpen() || !file.read(0, head, length)) {
        if (named(name, ".EXE"))
            return C00_EXEC_EXE_UNREAD;
        return named(name, ".DLL") ? C00_EXEC_LIBRARY : C00_EXEC_NONE;
    }
    // A short file reads as zeros beyond its end.
    if (length >= 2 && head[0] == 'M' && head[1] == 'Z')
        return mzKind(file, head, name);
    // Anything that is not "MZ" is classified by its ELF header, and an unknown kind gives
    // C00_EXEC_NONE.
    return elfExecutableKind(file);
}

}  // namespace tavro::files

int32_t C00_TestExecFileType(const char *file)
{
    std::string_view text = text::view(file);
    // The whole text is refused when it is empty or 260 characters or longer. The name part is
    // taken from the text as given, before `localPath` rewrites it.
    if (text.empty() || text.size() >= paths::kMaxPath)
        return C00_EXEC_NONE;
    return files::executableKind(paths::localPath(text), paths::lastComponent(text));
}
