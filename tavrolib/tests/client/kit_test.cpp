// The client kit: lib_tavrolib.so bound from its folder, a missing function
// named, and the texts converted by the library.
#include "tavrolib/c07_language.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/client.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace tavro::client;

// The X-macro lists the two function names. TAVRO_CLIENT_TABLE expands it into the members of
// Functions, named after each function, and bind fills those members by name.
#define KIT_TEST_FUNCTIONS(X) X(C16_ErrWatch) X(C07_TxInit)

struct Functions {
    TAVRO_CLIENT_TABLE(KIT_TEST_FUNCTIONS)
};

// Keeps the folder and drops the file name. For example, "/a/b/lib_x.so" gives "/a/b", so the test
// can hand open the folder and the file name separately.
std::string folderOf(const char *file)
{
    return std::filesystem::path(file).parent_path().string();
}

// The library must be opened before bind can look up the functions in the table, and each
// looked-up member must end up non-null.
TEST(ClientKit, BindsTheLibraryFromItsFolder)
{
    Library library;
    std::string error;
    ASSERT_TRUE(library.open(folderOf(TAVROLIB_FILE), kTavrolibFile, error)) << error;
    Functions functions;
    ASSERT_TRUE(library.bind(functions, error)) << error;
    EXPECT_NE(functions.C16_ErrWatch, nullptr);
    EXPECT_NE(functions.C07_TxInit, nullptr);
}

// The error text begins with the library's file name and ": ", which is why only its prefix is
// compared.
TEST(ClientKit, NamesTheLibraryAndTheFunctionThatAreMissing)
{
    Library library;
    std::string error;
    EXPECT_FALSE(library.open("/nonexistent", "libnothing.so", error));
    EXPECT_EQ(error.rfind("libnothing.so: ", 0), 0u) << error;

    const std::filesystem::path stub(STUB_FILE);
    // The stub exports C16_ErrWatch alone. So bind fails, names C07_TxInit in the error, keeps the
    // function it did find, and leaves the missing one null.
    ASSERT_TRUE(library.open(stub.parent_path().string(), "libclient_stub.so", error)) << error;
    Functions functions;
    EXPECT_FALSE(library.bind(functions, error));
    EXPECT_EQ(error, "libclient_stub.so: no function C07_TxInit");
    EXPECT_NE(functions.C16_ErrWatch, nullptr);
    EXPECT_EQ(functions.C07_TxInit, nullptr);
}

// Each test gets the library's text functions bound and installed through useLibraryText. TearDown
// casts nullptr to the table's pointer type to uninstall them, so later tests run with nothing
// bound.
class ClientText : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(library_.open(folderOf(TAVROLIB_FILE), kTavrolibFile, error)) << error;
        ASSERT_TRUE(library_.bind(text_, error)) << error;
        useLibraryText(&text_);
    }
    void TearDown() override { useLibraryText(static_cast<const TextFunctions *>(nullptr)); }

    Library library_;
    TextFunctions text_;
};

// The library reports code page 1250, and conversion must round-trip the sentence in both
// directions. A null pointer from the library reads as an empty QString.
TEST_F(ClientText, CzechTextBothWaysInTheLibrarysCodePage)
{
    const QString czech = QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy");
    // The same sentence in windows-1250.
    const QByteArray bytes("P\xF8\xED\x6C\x69\x9A \x9Elu\x9Dou\xE8\x6B\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 \xF3\x64y");
    EXPECT_EQ(libraryCodePage(), 1250);
    EXPECT_EQ(toLibrary(czech), bytes);
    EXPECT_EQ(fromLibrary(bytes.constData()), czech);
    EXPECT_EQ(fromLibrary(nullptr), QString());
    // A character the code page cannot hold becomes '?'.
    EXPECT_EQ(toLibrary(QString::fromUtf8("a中b")), QByteArray("a?b"));
}

// A character that the code page cannot hold is kept in a name as '?' plus two hexadecimal digits
// for each of its UTF-8 bytes, as 中 becomes ?E4?B8?AD. Characters that the code page does hold,
// like the Czech ones, pass as single bytes.
TEST_F(ClientText, NamesKeepTheirEscapesBothWays)
{
    EXPECT_EQ(fromLibraryName("?E4?B8?AD.txt"), QString::fromUtf8("中.txt"));
    EXPECT_EQ(toLibraryName(QString::fromUtf8("中.txt")), QByteArray("?E4?B8?AD.txt"));
    EXPECT_EQ(fromLibraryName("\x9Elu\x9Dou\xE8k\xFD"), QString::fromUtf8("žluťoučký"));
    // A '?' of the name before two hexadecimal digits is escaped itself.
    EXPECT_EQ(toLibraryName(QString::fromUtf8("a?41中")), QByteArray("a?3F41?E4?B8?AD"));
    EXPECT_EQ(fromLibraryName("a?3F41?E4?B8?AD"), QString::fromUtf8("a?41中"));
}

// This runs with no text functions installed. Conversion still reads and writes windows-1250, and
// the code page is still reported as 1250.
TEST(ClientTextUnbound, ReadsAndWritesWindows1250)
{
    const QString czech = QString::fromUtf8("žluťoučký");
    EXPECT_EQ(toLibrary(czech), QByteArray("\x9Elu\x9Dou\xE8k\xFD"));
    EXPECT_EQ(fromLibraryName("\x9Elu\x9Dou\xE8k\xFD"), czech);
    EXPECT_EQ(libraryCodePage(), 1250);
}

}  // namespace
