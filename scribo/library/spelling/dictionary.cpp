#include "library/spelling/dictionary.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <hunspell/hunspell.hxx>

namespace scribo::spelling {

namespace {

// Hunspell's encoding names ("ISO8859-2") as the converters know them.
QString encodingName(const std::string &set)
{
    QString name = QString::fromStdString(set).trimmed().toUpper();
    if (name.startsWith(QLatin1String("ISO8859")))
        name.insert(3, QLatin1Char('-'));
    return name.isEmpty() ? QStringLiteral("ISO-8859-1") : name;
}

}  // namespace

Dictionary::~Dictionary() = default;

std::shared_ptr<Dictionary> Dictionary::open(const QString &folder, const QString &name, QString *problem)
{
    static QHash<QString, std::weak_ptr<Dictionary>> loaded;
    QString base = QDir(folder).filePath(name);
    if (auto shared = loaded.value(base).lock())
        return shared;
    QString aff = base + QLatin1String(".aff"), dic = base + QLatin1String(".dic");
    if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic)) {
        *problem = QStringLiteral("no dictionary %1 in %2").arg(name, folder);
        return nullptr;
    }
    std::shared_ptr<Dictionary> dictionary(new Dictionary);
    dictionary->hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                       QFile::encodeName(dic).constData());
    QString encoding = encodingName(dictionary->hunspell_->get_dict_encoding());
    dictionary->encoder_ = QStringEncoder(encoding.toLatin1().constData());
    dictionary->decoder_ = QStringDecoder(encoding.toLatin1().constData());
    if (!dictionary->encoder_.isValid() || !dictionary->decoder_.isValid()) {
        *problem = QStringLiteral("dictionary %1 has the unknown encoding %2").arg(base, encoding);
        return nullptr;
    }
    loaded.insert(base, dictionary);
    return dictionary;
}

std::string Dictionary::encode(const QString &word)
{
    QByteArray bytes = encoder_.encode(word);
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

QString Dictionary::decode(const std::string &word)
{
    return decoder_.decode(QByteArrayView(word.data(), static_cast<qsizetype>(word.size())));
}

bool Dictionary::spell(const QString &word)
{
    return hunspell_->spell(encode(word));
}

QStringList Dictionary::suggest(const QString &word)
{
    QStringList suggestions;
    for (const std::string &suggestion : hunspell_->suggest(encode(word)))
        suggestions.append(decode(suggestion));
    return suggestions;
}

}  // namespace scribo::spelling
