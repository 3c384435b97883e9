/*
 * Turns getfacl's text output into an AclListing. The "# file/owner/group" header lines fill those
 * fields, and other '#' lines are skipped. Every remaining line is parsed as an entry, and it goes
 * to defaults when it starts with "default:". Names in headers and qualifiers are decoded from
 * octal escapes byte by byte and then read back as UTF-8.
 */
#include "access/acl_listing.h"

#include <QByteArray>
#include <string>

namespace grantor {

namespace {

const QString kDefault = QStringLiteral("default:");

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// getfacl writes blanks, control characters and '\' of names as '\' and
// three octal digits of their byte.
QString unescaped(const QString &text)
{
    // Decoding works on UTF-8 bytes, so a name escaped byte by byte, such as "\303\251", is
    // rebuilt into one character when the whole is read back.
    const QByteArray bytes = text.toUtf8();
    QByteArray plain;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // All three octal digits are required. For example, "a\040b" becomes "a b", while "\09x"
        // or a "\04" at the very end is kept as written.
        if (bytes[i] == '\\' && i + 3 < bytes.size() && isOctal(bytes[i + 1]) && isOctal(bytes[i + 2]) &&
            isOctal(bytes[i + 3])) {
            plain += static_cast<char>((bytes[i + 1] - '0') * 64 + (bytes[i + 2] - '0') * 8 + (bytes[i + 3] - '0'));
            i += 3;
            continue;
        }
        plain += bytes[i];
    }
    return QString::fromUtf8(plain);
}

bool readTag(const QString &word, AclEntry::Tag &tag)
{
    struct Name {
        const char *word;
        AclEntry::Tag tag;
    } const names[] = {
        {"user", AclEntry::Tag::User},
        {"group", AclEntry::Tag::Group},
        {"mask", AclEntry::Tag::Mask},
        {"other", AclEntry::Tag::Other},
    };
    for (const Name &name : names)
        if (word == QLatin1String(name.word)) {
            tag = name.tag;
            return true;
        }
    return false;
}

// "tag:qualifier:rights", optionally followed by "#effective:rights".
bool readEntry(const QString &line, AclEntry &entry)
{
    QString text = line;
    const qsizetype note = text.indexOf('#');
    if (note >= 0) {
        // Only a note starting "effective:" is kept; the 10 characters skipped are the length of
        // that word and its colon.
        const QString comment = text.mid(note + 1).trimmed();
        if (comment.startsWith(QLatin1String("effective:")))
            entry.effective = comment.mid(10);
        text = text.left(note);
    }
    const QStringList parts = text.trimmed().split(':');
    // For example, "user::rwx" passes with an empty qualifier. A blank line, "user:x", an unknown
    // tag, or rights that are not three characters are dropped.
    if (parts.size() != 3 || !readTag(parts[0], entry.tag) || parts[2].size() != 3)
        return false;
    entry.qualifier = unescaped(parts[1]);
    entry.rights = parts[2];
    // An effective value equal to the rights says nothing, so effective stays filled only when the
    // mask takes something away.
    if (entry.effective == entry.rights)
        entry.effective.clear();
    return true;
}

}  // namespace

AclListing parseAclListing(const QString &listing)
{
    AclListing result;
    const struct {
        const char *prefix;
        QString AclListing::*field;
    } headers[] = {
        {"# file: ", &AclListing::object},
        {"# owner: ", &AclListing::owner},
        {"# group: ", &AclListing::group},
    };
    for (const QString &line : listing.split('\n')) {
        bool header = false;
        for (const auto &h : headers)
            if (line.startsWith(QLatin1String(h.prefix))) {
                // Header values are decoded too, so "# file: my\040docs" gives "my docs".
                result.*h.field = unescaped(line.mid(qsizetype(std::char_traits<char>::length(h.prefix))));
                header = true;
            }
        // Headers, and any other line starting with '#', never reach the entry parser.
        if (header || line.startsWith('#'))
            continue;
        const bool inherited = line.startsWith(kDefault);
        AclEntry entry;
        // The "default:" prefix is cut off before parsing, so a default entry reads exactly like
        // an access entry.
        if (readEntry(inherited ? line.mid(kDefault.size()) : line, entry))
            (inherited ? result.defaults : result.entries).push_back(entry);
    }
    return result;
}

}  // namespace grantor
