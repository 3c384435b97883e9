/*
 * Loads each Hunspell dictionary once per folder and name, and shares it through a process-wide
 * cache of weak pointers. Words are converted between QString and the encoding given by the
 * dictionary's SET line: a code page, or UTF-8 when there is none. spell and suggest encode
 * outside the mutex and hold it only around the Hunspell call.
 */
#include "library/spelling/dictionary.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <hunspell/hunspell.hxx>

namespace scribo::spelling {

namespace {

// The code page of a SET line's encoding ("ISO8859-2", "microsoft-cp1251"),
// 0 for UTF-8, -1 for one not known here. No SET line means ISO8859-1.
int codePageOf(const std::string &set)
{
    // Trimmed and upper-cased before comparing; an empty name gives ISO8859-1's page, 28591.
    QString name = QString::fromStdString(set).trimmed().toUpper();
    if (name == QLatin1String("UTF-8"))
        return 0;
    if (name.isEmpty())
        return 28591;
    bool ok = false;
    if (name.startsWith(QLatin1String("ISO8859-")) || name.startsWith(QLatin1String("ISO-8859-"))) {
        int part = name.section(QLatin1Char('-'), -1).toInt(&ok);
        // The part after the last hyphen must be 1 to 16, so ISO8859-2 gives 28592.
        return ok && part >= 1 && part <= 16 ? 28590 + part : -1;
    }
    if (name.startsWith(QLatin1String("MICROSOFT-CP"))) {
        // The digits after "MICROSOFT-CP" are the page itself, so MICROSOFT-CP1251 gives 1251;
        // anything else gives -1.
        int number = name.mid(12).toInt(&ok);
        return ok ? number : -1;
    }
    return -1;
}

}  // namespace

Dictionary::~Dictionary() = default;

std::shared_ptr<Dictionary> Dictionary::open(const QString &folder, const QString &name, QString *problem)
{
    // Only weak pointers are kept, so a dictionary is freed once no holder is left and is loaded
    // again by a later open.
    static QHash<QString, std::weak_ptr<Dictionary>> loaded;
    QString base = QDir(folder).filePath(name);
    // An expired entry locks to null and falls through to a fresh load, which replaces it.
    if (auto shared = loaded.value(base).lock())
        return shared;
    QString aff = base + QLatin1String(".aff"), dic = base + QLatin1String(".dic");
    if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic)) {
        *problem = QStringLiteral("no dictionary %1 in %2").arg(name, folder);
        return nullptr;
    }
    // The constructor is private, so make_shared cannot be used here.
    std::shared_ptr<Dictionary> dictionary(new Dictionary);
    dictionary->hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                       QFile::encodeName(dic).constData());
    const std::string &set = dictionary->hunspell_->get_dict_encoding();
    int codePage = codePageOf(set);
    if (codePage > 0)
        dictionary->page_.emplace(codePage);
    // A CodePage whose number differs from the one asked for is treated as an unknown encoding,
    // and nothing is cached.
    if (codePage < 0 || (codePage > 0 && dictionary->page_->number() != codePage)) {
        *problem = QStringLiteral("dictionary %1 has the unknown encoding %2").arg(base, QString::fromStdString(set));
        return nullptr;
    }
    loaded.insert(base, dictionary);
    return dictionary;
}

std::string Dictionary::encode(const QString &word)
{
    // Without a page, the word goes to Hunspell as UTF-8.
    QByteArray bytes = page_ ? page_->encodeText(word) : word.toUtf8();
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

QString Dictionary::decode(const std::string &word)
{
    QByteArray bytes(word.data(), static_cast<qsizetype>(word.size()));
    return page_ ? page_->decode(bytes) : QString::fromUtf8(bytes);
}

bool Dictionary::spell(const QString &word)
{
    const std::string encoded = encode(word);
    // Encoding happens before the lock, so only the Hunspell call takes turns.
    std::lock_guard lock(use_);
    return hunspell_->spell(encoded);
}

QStringList Dictionary::suggest(const QString &word)
{
    const std::string encoded = encode(word);
    std::vector<std::string> found;
    {
        std::lock_guard lock(use_);
        found = hunspell_->suggest(encoded);
    }
    // Suggestions are decoded after the lock is released.
    QStringList suggestions;
    for (const std::string &suggestion : found)
        suggestions.append(decode(suggestion));
    return suggestions;
}

}  // namespace scribo::spelling
