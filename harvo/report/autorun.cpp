/*
 * Writes two report sections about what starts automatically: the files of two special folders,
 * each listed in detail between dash lines, and the values of the Run key under the machine root
 * and the user root. Both sections write through the shared ReportWriter and flush after each
 * part.
 */
#include "report/autorun.h"

#include "output/layout.h"
#include "report/file_list.h"

#include "tavrolib/c00_system.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c17_registry.h"

#include <vector>

namespace harvo {

namespace {

constexpr const char *kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr int32_t kListCapacity = 256 * 1024;

// The values of one Run key, one line each: the name padded to 39
// characters, then the value whole.
std::string runValues(TavroRegRoot root)
{
    // One zero byte beyond the capacity keeps the text terminated even when the library fills all
    // of it.
    std::vector<char> list(kListCapacity + 1, '\0');
    // A result of zero or below gives an empty string, so the root's heading line then stands with
    // no values under it.
    if (C00_GetRegistryItemList(root, kRunKey, list.data(), kListCapacity, "   ", 39, 0, kListCapacity) <= 0)
        return {};
    return list.data();
}

}  // namespace

void writeAutorunFiles(ReportWriter &writer)
{
    writer.separator();
    writer.bold("AUTORUN - Files ");
    writer.text(kCrLf);
    writer.flush();
    writer.text(dashLine());
    writeFileList(writer, C11_GetSpecialFolders(1004), true);
    writer.text(dashLine());
    writeFileList(writer, C11_GetSpecialFolders(5004), true);
    writer.text(dashLine());
}

void writeAutorunRegistry(ReportWriter &writer)
{
    writer.separator();
    writer.bold("AUTORUN - Registry Items ");
    writer.text(kCrLf);
    writer.flush();
    const struct {
        TavroRegRoot root;
        const char *name;
    } roots[] = {{TAVRO_HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"}, {TAVRO_HKEY_CURRENT_USER, "HKEY_CURRENT_USER"}};
    for (const auto &root : roots) {
        writer.text(std::string(" ") + root.name + "\\" + kRunKey + kCrLf);
        writer.text(runValues(root.root));
        writer.flush();
    }
    writer.separator();
    writer.flush();
}

}  // namespace harvo
