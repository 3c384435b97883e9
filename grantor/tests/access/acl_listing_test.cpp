// Reading getfacl's listing: entries and default entries apart, the
// owner's entries told from named ones, what the mask leaves, escaped
// names; and the same on a real folder's listing.
#include "access/acl_listing.h"
#include "access/tool.h"
#include "grantor_fixture.h"

namespace grantor::test {
namespace {

using Tag = AclEntry::Tag;

// "tag:qualifier:rights[/effective]" of each entry.
QStringList described(const std::vector<AclEntry> &entries)
{
    // Builds one "tag:qualifier:rights" string per entry, adding "/effective" only when the parser
    // kept an effective note.
    QStringList list;
    // Indexed by the enum value of the tag, so this relies on the order user, group, mask, other.
    const char *tags[] = {"user", "group", "mask", "other"};
    for (const AclEntry &e : entries)
        list << QString("%1:%2:%3").arg(tags[int(e.tag)], e.qualifier, e.rights) +
                    (e.effective.isEmpty() ? QString() : "/" + e.effective);
    return list;
}

TEST(AccessListing, EntriesAndDefaultsAreReadApart)
{
    // Covers an escaped space (\040) in the file and user names, a flags line, effective notes
    // after tabs, default entries, and trailing lines that are not entries.
    const QString listing = "# file: /data/my\\040folder\n"
                            "# owner: doctor\n"
                            "# group: practice\n"
                            "# flags: -s-\n"
                            "user::rwx\n"
                            "user:nobody:rwx\t\t#effective:r-x\n"
                            "user:ann\\040lee:r--\n"
                            "group::r-x\n"
                            "group:staff:rw-\t\t#effective:r--\n"
                            "mask::r-x\n"
                            "other::---\n"
                            "default:user::rwx\n"
                            "default:user:nobody:r-x\n"
                            "default:group::r-x\n"
                            "default:mask::r-x\n"
                            "default:other::---\n"
                            "\n"
                            "getfacl: a line of another kind\n"
                            "user:broken\n";
    const AclListing acl = parseAclListing(listing);
    // The \040 escape comes back as a real space.
    EXPECT_EQ(acl.object, "/data/my folder");
    EXPECT_EQ(acl.owner, "doctor");
    EXPECT_EQ(acl.group, "practice");
    // The flags line, the blank line, the "getfacl:" line and the malformed "user:broken" add no
    // entries; the effective notes stay attached to their entries.
    EXPECT_EQ(described(acl.entries),
              QStringList({"user::rwx", "user:nobody:rwx/r-x", "user:ann lee:r--", "group::r-x", "group:staff:rw-/r--",
                           "mask::r-x", "other::---"}));
    // Entries with the default: prefix go only into defaults, and the prefix is removed.
    EXPECT_EQ(described(acl.defaults),
              QStringList({"user::rwx", "user:nobody:r-x", "group::r-x", "mask::r-x", "other::---"}));
}

TEST(AccessListing, AnEffectiveNoteEqualToTheRightsIsDropped)
{
    // The effective rights equal the entry's own rights, so no separate note is kept.
    const AclListing acl = parseAclListing("user:nobody:r-x\t#effective:r-x\n");
    ASSERT_EQ(acl.entries.size(), 1u);
    EXPECT_TRUE(acl.entries[0].effective.isEmpty());
    // An empty listing gives no entries at all.
    EXPECT_TRUE(parseAclListing("").entries.empty());
}

using AccessListingTest = GrantorTest;

TEST_F(AccessListingTest, ARealFoldersListingAfterAGrant)
{
    // Skipped where the test folder's file system takes no ACL entries.
    GRANTOR_REQUIRE_ACLS();
    const std::string top = makeFolder("exams");
    AccessTool tool(Language::English, [](const QString &) {});
    const QString object = QString::fromStdString(top);
    // The grant must succeed first, so that the listing has a named entry to check.
    ASSERT_EQ(tool.run(object, QString::fromStdString(kUser), Action::ReadOnly, false).status, RunStatus::Done);
    // A listing needs no user; with show set, the raw listing comes back in listing, without the
    // legend.
    const RunResult listed = tool.run(object, {}, Action::List, true);
    ASSERT_EQ(listed.status, RunStatus::Done) << listed.text.toStdString();

    // Parses listing rather than text, because text starts with the legend lines.
    const AclListing acl = parseAclListing(listed.listing);
    EXPECT_EQ(acl.object, object);
    EXPECT_TRUE(described(acl.entries).contains("user:nobody:r-x")) << listed.listing.toStdString();
    EXPECT_TRUE(described(acl.defaults).contains("user:nobody:r-x")) << listed.listing.toStdString();
    // getfacl lists the owner's own entry first: tag user with an empty qualifier.
    EXPECT_EQ(acl.entries.front().tag, Tag::User);
    EXPECT_TRUE(acl.entries.front().qualifier.isEmpty());
}

}  // namespace
}  // namespace grantor::test
