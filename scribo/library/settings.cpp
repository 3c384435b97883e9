#include "library/settings.h"

#include "library/binding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace scribo {

namespace {

constexpr int32_t kIniBool = 1;
constexpr int32_t kIniInt = 2;
constexpr int32_t kIniText = 1000;
constexpr int32_t kTextLength = 100;

// The host program's file name without folder and extension.
QByteArray hostName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toLocal8Bit();
}

class Ini {
public:
    explicit Ini(const QByteArray &file) : functions_(library())
    {
        if (functions_ && !file.isEmpty())
            functions_->iniOpen(&handle_, file.constData());
    }
    ~Ini()
    {
        if (handle_)
            functions_->iniClose(&handle_);
    }
    Ini(const Ini &) = delete;
    Ini &operator=(const Ini &) = delete;

    bool access(const char *section, const char *key, void *value, int32_t kind, bool write)
    {
        return handle_ && functions_->iniReadWrite(&handle_, section, key, value, kind, write, nullptr);
    }

    void readInt(const char *section, const char *key, int32_t &value) { access(section, key, &value, kIniInt, false); }
    void readBool(const char *section, const char *key, bool &value)
    {
        uint8_t byte = value;
        access(section, key, &byte, kIniBool, false);
        value = byte != 0;
    }
    void readText(const char *section, const char *key, QByteArray &value)
    {
        QByteArray buffer = value.left(kTextLength);
        buffer.resize(kTextLength + 1, '\0');
        if (access(section, key, buffer.data(), kIniText + kTextLength, false))
            value = QByteArray(buffer.constData());
    }

private:
    const Library *functions_;
    void *handle_ = nullptr;
};

}  // namespace

SettingsFile::SettingsFile(uint32_t message) : message_(message)
{
    const Library *functions = library();
    if (!functions)
        return;
    const char *name = functions->getFolderFile(9, 1, 0, (hostName() + "EdDll").constData(), nullptr, "ini");
    if (!name)
        return;
    QByteArray file(name);
    QString folder = QFileInfo(QString::fromLocal8Bit(file)).absolutePath();
    if (!QDir().mkpath(folder)) {
        functions->errWatch(100, ("Cannot create " + folder.toLocal8Bit()).constData(), 2, 1, 1, 0);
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
    Ini ini(file_);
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
    Ini ini(file_);
    QByteArray form = section();
    int32_t values[] = {place.left(), place.top(), place.width(), place.height()};
    const char *keys[] = {"Left", "Top", "Width", "Height"};
    bool ok = true;
    for (int i = 0; i < 4; ++i)
        ok = ini.access(form, keys[i], &values[i], kIniInt, true) && ok;
    uint8_t crLf = withCrLf;
    return ini.access("PHRASE", "WithCRLF", &crLf, kIniBool, true) && ok;
}

}  // namespace scribo
