/*
 * Writes the [Libraries] section. Qt, libcurl and the C library report their own versions. Each
 * FFmpeg library gets the version taken from the file name of its installed shared object.
 */
#include "report/linux/libraries.h"

#include "report/linux/section.h"

#include <QtGlobal>
#include <curl/curl.h>
#include <gnu/libc-version.h>

namespace harvo::linux_facts {

std::string installedLibraryVersion(const SystemRoots &roots, const std::string &name)
{
    std::vector<std::string> folders{roots.usr + "/lib/", roots.usr + "/lib64/"};
    // Multiarch folders under usr/lib, such as "x86_64-linux-gnu", are searched too, after lib and
    // lib64.
    for (const std::string &entry : entryNames(roots.usr + "/lib/"))
        if (entry.size() > 10 && entry.compare(entry.size() - 10, 10, "-linux-gnu") == 0)
            folders.push_back(roots.usr + "/lib/" + entry + "/");
    const std::string prefix = name + ".so.";
    std::string best;
    for (const std::string &folder : folders)
        for (const std::string &entry : entryNames(folder))
            if (entry.rfind(prefix, 0) == 0 && entry.size() > best.size())
                best = entry;
    return best.empty() ? std::string() : best.substr(prefix.size());
}

void writeLibraries(std::string &out, const SystemRoots &roots)
{
    heading(out, "Libraries");
    item(out, "Qt", std::string(qVersion()) + " (built with " + QT_VERSION_STR + ")");
    const curl_version_info_data *curl = curl_version_info(CURLVERSION_NOW);
    // TLS and SSH parts that are absent are left out of the line rather than shown empty.
    if (curl) {
        std::string text = curl->version ? curl->version : "?";
        if (curl->ssl_version)
            text += std::string(", ") + curl->ssl_version;
        if (curl->libssh_version)
            text += std::string(", ") + curl->libssh_version;
        item(out, "libcurl", text);
    }
    item(out, "C library", std::string("GNU C Library ") + gnu_get_libc_version());
    for (const char *library : {"libavformat", "libavcodec", "libswscale", "libavutil"}) {
        const std::string version = installedLibraryVersion(roots, library);
        item(out, std::string("FFmpeg ") + library, version.empty() ? std::string("not installed") : version);
    }
    out += "\r\n";
}

}  // namespace harvo::linux_facts
