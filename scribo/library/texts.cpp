#include "library/texts.h"

#include "library/tavrolib.h"
#include "window_language.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <algorithm>
#include <vector>

namespace scribo {

namespace {

// The language module's table the editor's texts go into (0 is the host
// program's own).
constexpr int32_t kTable = 9;
// Even: an odd number only refreshes the error indicator.
constexpr int32_t kLogNumber = 102;

struct Texts {
    std::vector<QString> byNumber;
    QLocale locale = tavro::window_language::localeOf('E');
    QString missingLogged;  // the file whose absence was logged last
};

Texts &texts()
{
    static Texts loaded;
    return loaded;
}

QString placeholder(int number)
{
    return QStringLiteral("#id%1").arg(number, 4, 10, QLatin1Char('0'));
}

// The folder of the file this code was linked into (libscribo.so, or a test
// program that links the window directly), links resolved.
QString ownFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&textTableFile), &info) || !info.dli_fname)
        return {};
    QFileInfo self(QString::fromLocal8Bit(info.dli_fname));
    QString real = self.canonicalFilePath();
    return QFileInfo(real.isEmpty() ? self.absoluteFilePath() : real).absolutePath();
}

}  // namespace

QString textTableFile()
{
    const QString folder = ownFolder();
    const QString name = QStringLiteral("scribo.mls");
    const QString beside = QDir(folder).filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    // The installed data folder, the way from the library's folder fixed
    // when the build was configured.
    const QString installed = QDir::cleanPath(folder + QLatin1Char('/') + QStringLiteral(SCRIBO_TEXTS_FROM_LIBRARY) +
                                              QLatin1Char('/') + name);
    return QFileInfo::exists(installed) ? installed : beside;
}

bool loadTexts()
{
    Texts &state = texts();
    state.byNumber.clear();
    const Library *functions = library();
    if (!functions)
        return false;
    state.locale = tavro::window_language::localeOf(functions->C07_GetJazyk(nullptr));
    const QString file = textTableFile();
    if (!QFileInfo::exists(file) ||
        !functions->C07_TxInit3(0, 0, toLibraryName(file).constData(), 0, kTable, 1)) {
        if (state.missingLogged != file) {
            state.missingLogged = file;
            functions->C16_ErrWatch(kLogNumber, toLibrary(QStringLiteral("Cannot read the editor's texts: ") + file)
                                                    .constData(), 2, 1, 1, 0);
        }
        return false;
    }
    const int32_t count = functions->C07_GetMaxIndex(kTable);
    state.byNumber.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32_t number = 0; number < count; ++number)
        state.byNumber.push_back(fromLibrary(functions->C07_Tx2(number, 1, kTable)));
    // The table may lack the library's language (its texts are then
    // English): numbers follow the language the texts are in.
    const QString letter = tx(text::Language);
    if (letter.size() == 1)
        state.locale = tavro::window_language::localeOf(letter.at(0).toLatin1());
    return true;
}

QString tx(int number)
{
    const std::vector<QString> &byNumber = texts().byNumber;
    if (number > 0 && static_cast<size_t>(number) < byNumber.size())
        return byNumber[static_cast<size_t>(number)];
    return placeholder(number);
}

QLocale textLocale()
{
    return texts().locale;
}

QString localNumber(qint64 value)
{
    return texts().locale.toString(value);
}

}  // namespace scribo
