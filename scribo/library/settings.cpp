#include "library/settings.h"

#include "library/tavrolib.h"
#include "library/ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace scribo {

SettingsFile::SettingsFile(uint32_t message) : message_(message)
{
    QByteArray file = editorFileName("EdDll");
    if (file.isEmpty())
        return;
    QString folder = QFileInfo(fromLibraryName(file.constData())).absolutePath();
    if (!QDir().mkpath(folder)) {
        library()->C16_ErrWatch(100, ("Cannot create " + toLibrary(folder)).constData(), 2, 1, 1, 0);
        return;
    }
    file_ = file;
}

QByteArray SettingsFile::section() const
{
    return "FORM" + QByteArray::number(message_ & 0xFFFF, 16).toUpper().rightJustified(4, '0');
}

EditorSettings SettingsFile::read() const
{
    EditorSettings settings;
    IniFile ini(file_);
    QByteArray form = section();
    ini.readInt(form, "Left", settings.left);
    ini.readInt(form, "Top", settings.top);
    ini.readInt(form, "Width", settings.width);
    ini.readInt(form, "Height", settings.height);
    ini.readText("FORMAT", "LineFeed", settings.lineFeed);
    ini.readText("FORMAT", "HorizTab", settings.horizTab);
    ini.readBool("PHRASE", "WithCRLF", settings.withCrLf);
    return settings;
}

bool SettingsFile::write(const QRect &place, bool withCrLf) const
{
    IniFile ini(file_);
    QByteArray form = section();
    bool ok = ini.writeInt(form, "Left", place.left());
    ok = ini.writeInt(form, "Top", place.top()) && ok;
    ok = ini.writeInt(form, "Width", place.width()) && ok;
    ok = ini.writeInt(form, "Height", place.height()) && ok;
    return ini.writeBool("PHRASE", "WithCRLF", withCrLf) && ok;
}

}  // namespace scribo
