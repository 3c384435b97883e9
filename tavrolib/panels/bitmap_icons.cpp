// Module C00: the bitmap icon store. Small pictures "%04d.bmp" from an icon
// folder, drawn transparently: the colour of a bitmap's bottom-left pixel is
// its transparent colour. Numbers below the store's count are loaded
// together by C00_BmpIconInit; higher numbers are loaded when first drawn.
//
// The pictures are QImages (no window system needed), so the store can be
// freed at library stop after the application object is gone.
#include "tavrolib/c00_windows.h"

#include "panels/start_stop.h"
#include "core/files/path_text.h"
#include "panels/gui_access.h"
#include "platform/read_file.h"
#include "platform/lasting.h"
#include "tavrolib/c04_paths.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace tavro;

namespace {

constexpr int32_t kMaxStoreCount = 80;
// Numbers above this one come from the second folder.
constexpr int32_t kLastFirstFolderNumber = 499;

struct IconStore {
    bool loaded = false;
    std::string folder;   // with a trailing '/'
    std::string folder2;  // with a trailing '/'
    std::vector<QImage> stored;          // numbers 0 to count - 1; null where missing
    std::map<int32_t, QImage> onDemand;  // higher numbers, null where missing
};

IconStore &store()
{
    static platform::Lasting<IconStore> icons;
    return *icons;
}

std::string text(const char *value)
{
    return value ? std::string(value) : std::string();
}

// `folder` + `subfolder` + a separator, as a path of this system.
std::string iconFolder(const std::string &folder, const std::string &subfolder)
{
    std::string path = folder;
    if (!path.empty() && !paths::isSeparator(path.back()))
        path += '/';
    path += subfolder;
    if (!path.empty() && !paths::isSeparator(path.back()))
        path += '/';
    for (char &c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// The bitmap `number` of `folder` with its transparent colour cleared to
// full transparency; a null image when it is missing or no bitmap.
QImage loadIcon(const std::string &folder, int32_t number)
{
    // No folder at all: never a file of the working folder.
    if (folder.empty())
        return QImage();
    char name[16];
    std::snprintf(name, sizeof name, "%04d.bmp", number);
    std::string path = paths::localPath(folder + name);
    std::string bytes = platform::readWholeFile(path);
    QImage picture;
    if (bytes.empty() || !picture.loadFromData(reinterpret_cast<const uchar *>(bytes.data()),
                                               static_cast<int>(bytes.size()), "BMP"))
        return QImage();
    QImage icon = picture.convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull())
        return QImage();
    const QRgb transparent = icon.pixel(0, icon.height() - 1) & RGB_MASK;
    for (int y = 0; y < icon.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(icon.scanLine(y));
        for (int x = 0; x < icon.width(); ++x)
            if ((line[x] & RGB_MASK) == transparent)
                line[x] = 0;
    }
    return icon;
}

int32_t loadedCount(const IconStore &icons)
{
    int32_t count = 0;
    for (const QImage &icon : icons.stored)
        count += icon.isNull() ? 0 : 1;
    return count;
}

void freeIcons()
{
    IconStore &icons = store();
    icons.loaded = false;
    icons.folder.clear();
    icons.folder2.clear();
    icons.stored.clear();
    icons.stored.shrink_to_fit();
    icons.onDemand.clear();
}

const QImage &iconOf(int32_t number)
{
    IconStore &icons = store();
    if (number < static_cast<int32_t>(icons.stored.size()))
        return icons.stored[static_cast<size_t>(number)];
    auto found = icons.onDemand.find(number);
    if (found == icons.onDemand.end()) {
        // A missing second folder leaves the high numbers to the first one.
        const std::string &folder =
            number > kLastFirstFolderNumber && !icons.folder2.empty() ? icons.folder2 : icons.folder;
        found = icons.onDemand.emplace(number, loadIcon(folder, number)).first;
    }
    return found->second;
}

}  // namespace

TAVRO_API int32_t C00_BmpIconInit(int32_t count, const char *folder, const char *folder2,
                                  const char *subfolder, TavroBool freeAll)
{
    try {
        if (freeAll) {
            freeIcons();
            return 0;
        }
        IconStore &icons = store();
        if (icons.loaded)
            return loadedCount(icons);
        std::string first = text(folder);
        if (first.empty())
            first = text(C04_GetApplicationPath());
        icons.folder = iconFolder(first, text(subfolder));
        std::string second = text(folder2);
        icons.folder2 = second.empty() ? std::string() : iconFolder(second, text(subfolder));
        count = std::clamp(count, 0, kMaxStoreCount);
        icons.stored.clear();
        for (int32_t number = 0; number < count; ++number)
            icons.stored.push_back(loadIcon(icons.folder, number));
        icons.loaded = true;
        return loadedCount(icons);
    } catch (...) {
        freeIcons();
        return 0;
    }
}

TAVRO_API TavroBool C00_BmpIcon(uintptr_t canvas, int32_t x, int32_t y, int32_t number)
{
    try {
        QPainter *painter = panels::activePainter(canvas);
        if (!painter || number < 0 || !store().loaded)
            return 0;
        const QImage &icon = iconOf(number);
        if (icon.isNull())
            return 0;
        painter->drawImage(QPoint(x, y), icon);
        return 1;
    } catch (...) {
        return 0;
    }
}

namespace tavro::lifecycle {

void resetBitmapIcons()
{
    freeIcons();
}

void freeBitmapIcons()
{
    C00_BmpIconInit(0, nullptr, nullptr, nullptr, 1);
}

}  // namespace tavro::lifecycle
