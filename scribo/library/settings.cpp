/*
 * Finds the per-user settings file, makes its folder, and reads or writes the window place and
 * format values through the library's INI access, in a section derived from the notification
 * number.
 */
#include "library/settings.h"

#include "library/tavrolib.h"
#include "library/editor_files.h"

#include <QDir>
#include <QFileInfo>

namespace scribo {

SettingsFile::SettingsFile(uint32_t message) : message_(message)
{
    QByteArray file = editorFileName("EdDll");
    // An empty name leaves file_ empty, and no folder is made.
    if (file.isEmpty())
        return;
    QString folder = QFileInfo(fromLibraryName(file.constData())).absolutePath();
    // If the folder cannot be made, the failure is reported and file_ stays empty.
    if (!QDir().mkpath(folder)) {
        library()->C16_ErrWatch(100, ("Cannot create " + toLibrary(folder)).constData(), 2, 1, 1, 0);
        return;
    }
    file_ = file;
}

QByteArray SettingsFile::section() const
{
    // Only the low 16 bits are used, as four upper-case hex digits: 0x1234A gives "FORM234A".
    return "FORM" + QByteArray::number(message_ & 0xFFFF, 16).toUpper().rightJustified(4, '0');
}

EditorSettings SettingsFile::read() const
{
    EditorSettings settings;
    tavro::client::IniFile ini(library(), file_);
    QByteArray form = section();
    // Each read passes the struct default as its fallback, so a missing key keeps that default.
    settings.left = ini.readInt(form, "Left", settings.left);
    settings.top = ini.readInt(form, "Top", settings.top);
    settings.width = ini.readInt(form, "Width", settings.width);
    settings.height = ini.readInt(form, "Height", settings.height);
    settings.lineFeed = ini.readText("FORMAT", "LineFeed", settings.lineFeed);
    settings.horizTab = ini.readText("FORMAT", "HorizTab", settings.horizTab);
    settings.withCrLf = ini.readBool("PHRASE", "WithCRLF", settings.withCrLf);
    return settings;
}

bool SettingsFile::write(const QRect &place, bool withCrLf) const
{
    tavro::client::IniFile ini(library(), file_);
    QByteArray form = section();
    // Every write is attempted even after one fails, and the result is true only when all five
    // succeed.
    bool ok = ini.writeInt(form, "Left", place.left());
    ok = ini.writeInt(form, "Top", place.top()) && ok;
    ok = ini.writeInt(form, "Width", place.width()) && ok;
    ok = ini.writeInt(form, "Height", place.height()) && ok;
    return ini.writeBool("PHRASE", "WithCRLF", withCrLf) && ok;
}

}  // namespace scribo
