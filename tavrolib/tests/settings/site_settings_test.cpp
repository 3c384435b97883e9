// The site settings of a practice under the users' own: which layer's value
// a program gets.
#include "core/ini/site.h"
#include "settings/reg_fixtures.h"
#include "settings/settings_files.h"
#include "support/temp_root.h"
#include "tavrolib/c17_registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tavro::test::writeText;

// layeredText and layeredNumber take this registry key, the value name and the site section.
constexpr const char *kKey = "SOFTWARE\\TAVRO\\harvo";

// One table row: what each layer holds and the value the program should get. The rows give the
// order user, machine, site.d files, site.ini.
struct Layers {
    const char *name;
    std::optional<std::string> user;      // the user's registry value
    std::optional<std::string> machine;   // the machine's registry value
    std::optional<std::string> siteIni;   // the text of site.ini
    std::vector<std::pair<std::string, std::string>> siteD;  // files of site.d/
    std::optional<std::string> expected;  // nullopt: the program keeps its default
};

// googletest prints a parameter through PrintTo, so failures show only the row's name.
void PrintTo(const Layers &layers, std::ostream *out) { *out << layers.name; }

// Row names become test names, so they hold letters, digits and underscores only. In
// LaterSiteFolderFileWins 20-b wins though 10-a is written after it, so site.d files go by name,
// not by writing order.
const Layers kLayers[] = {
    {"NothingAnywhereKeepsTheDefault", {}, {}, {}, {}, {}},
    {"SiteAloneCounts", {}, {}, "[harvo]\nFtpServer=ftp://site\n", {}, "ftp://site"},
    {"CommentedSiteValueIsNone", {}, {}, "[harvo]\n; FtpServer=ftp://example\n", {}, {}},
    {"OtherSectionIsNone", {}, {}, "[GENERAL]\nFtpServer=ftp://site\n", {}, {}},
    {"SectionAndKeyIgnoreLetterCase", {}, {}, "[HARVO]\nftpserver=ftp://site\n", {}, "ftp://site"},
    {"MachineWinsOverSite", {}, "ftp://machine", "[harvo]\nFtpServer=ftp://site\n", {}, "ftp://machine"},
    {"UserWinsOverAll", "ftp://user", "ftp://machine", "[harvo]\nFtpServer=ftp://site\n",
     {{"50-server.ini", "[harvo]\nFtpServer=ftp://snippet\n"}}, "ftp://user"},
    {"SiteFolderFileWinsOverSiteIni", {}, {}, "[harvo]\nFtpServer=ftp://site\n",
     {{"50-server.ini", "[harvo]\nFtpServer=ftp://snippet\n"}}, "ftp://snippet"},
    {"LaterSiteFolderFileWins", {}, {}, {},
     {{"20-b.ini", "[harvo]\nFtpServer=ftp://b\n"}, {"10-a.ini", "[harvo]\nFtpServer=ftp://a\n"}}, "ftp://b"},
    {"SiteFolderFileWithoutTheKeyLeavesSiteIni", {}, {}, "[harvo]\nFtpServer=ftp://site\n",
     {{"database.ini", "[GENERAL]\nDb00Path=/srv/db/\n"}}, "ftp://site"},
    {"OnlyIniFilesOfTheSiteFolderCount", {}, {}, {},
     {{"server.ini.dpkg-old", "[harvo]\nFtpServer=ftp://old\n"}}, {}},
    {"QuotesAroundTheValueGo", {}, {}, "[harvo]\r\nFtpServer=\"ftp://site\"\r\n", {}, "ftp://site"},
    {"Utf8BecomesTheLibraryCodePage", {}, {},
     "[harvo]\nFtpServer=P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88\n", {},
     tavro::test::kCzech1250},
};

class SiteLayers : public ::testing::TestWithParam<Layers> {
protected:
    tavro::test::TempRoot root;
    // Site folder under the temporary root, the same one siteFolder returns below.
    fs::path site = fs::path(root.path()) / "etc/tavro";
};

TEST_P(SiteLayers, FirstLayerWithAValueCounts)
{
    const Layers &layers = GetParam();
    // Only the layers a row fills are written; the others stay empty.
    if (layers.user) {
        ASSERT_TRUE(C17_SetRegistryItemStr(TAVRO_HKEY_CURRENT_USER, kKey, "FtpServer", layers.user->c_str()));
    }
    if (layers.machine) {
        ASSERT_TRUE(C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, kKey, "FtpServer", layers.machine->c_str()));
    }
    if (layers.siteIni)
        writeText(site / "site.ini", *layers.siteIni);
    for (const auto &[name, text] : layers.siteD)
        writeText(site / "site.d" / name, text);
    EXPECT_EQ(tavro::ini::layeredText(kKey, "FtpServer", "harvo"), layers.expected);
}

// Each instance is named after its row.
INSTANTIATE_TEST_SUITE_P(Settings, SiteLayers, ::testing::ValuesIn(kLayers),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SiteSettings, NumbersFromTheSiteAreDecimalDigitsOnly)
{
    tavro::test::TempRoot root;
    // 2121 is digits only; "30s" carries a unit and CaFile is empty, so neither is a number.
    writeText(fs::path(root.path()) / "etc/tavro/site.ini", "[harvo]\nFtpPort=2121\nFtpTimeout=30s\nCaFile=\n");
    EXPECT_EQ(tavro::ini::layeredNumber(kKey, "FtpPort", "harvo"), 2121u);
    EXPECT_EQ(tavro::ini::layeredNumber(kKey, "FtpTimeout", "harvo"), std::nullopt);
    EXPECT_EQ(tavro::ini::layeredNumber(kKey, "CaFile", "harvo"), std::nullopt);
    // A machine registry number overrides the site's 2121.
    ASSERT_TRUE(C17_SetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, kKey, "FtpPort", 990));
    EXPECT_EQ(tavro::ini::layeredNumber(kKey, "FtpPort", "harvo"), 990u);
}

TEST(SiteSettings, TheSiteFolderLiesUnderTheRoot)
{
    tavro::test::TempRoot root;
    // The folder ends in a slash, and siteValue also reads files from site.d.
    EXPECT_EQ(tavro::ini::siteFolder(), root.path() + "/etc/tavro/");
    writeText(fs::path(root.path()) / "etc/tavro/site.d/database.ini", "[GENERAL]\nDb00Path=/srv/tavro/data/\n");
    EXPECT_EQ(tavro::ini::siteValue("GENERAL", "Db00Path"), "/srv/tavro/data/");
}

}  // namespace
