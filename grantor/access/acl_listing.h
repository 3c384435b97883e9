// The access-control listing of getfacl read into its parts: the object,
// its owner and group, the entries that decide access now and the default
// entries that new files and subfolders of a folder inherit.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace grantor {

struct AclEntry {
    enum class Tag { User, Group, Mask, Other };

    Tag tag = Tag::Other;
    QString qualifier;  // the named user or group; empty for the owner's entries
    QString rights;     // "rwx" with '-' for a missing right
    QString effective;  // what the mask leaves of them, when that is less
};

struct AclListing {
    QString object;  // "# file:"
    QString owner;   // "# owner:"
    QString group;   // "# group:"
    std::vector<AclEntry> entries;
    std::vector<AclEntry> defaults;  // the "default:" entries
};

// Reads a listing; escaped characters ("\040") of names are decoded, lines
// of other kinds are skipped.
AclListing parseAclListing(const QString &listing);

}  // namespace grantor
