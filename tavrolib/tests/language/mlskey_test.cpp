// The mlskey tool: a keyed file reads as the plain one and turns back into it.
#include "language_fixture.h"

#include "support/child_process.h"

namespace {

using namespace tavro::test;

// Exit code and first output line of one mlskey run.
struct ToolRun {
    int code;
    std::string output;
};

ToolRun mlskey(const std::vector<std::string> &args)
{
    ChildProcess child(TAVRO_MLSKEY, args);
    // Only one line of output is read, and it is read before waiting for the exit code.
    std::string output = child.readLine();
    return {child.wait(), output};
}

TEST_F(LanguageTest, KeyedByTheToolAndBack)
{
    // The closing quote on the third line keeps its two trailing spaces, as tx(3) shows after
    // keying.
    const std::string plain = lines({"00001CE[C] \xC8" "e\x9Atina", "00002CEP\xF8" "edn\xED", "00003CEZ\xE1pis  \""});
    const std::string source = writeFile(R + "/plain.mls", plain);
    const std::string keyedFile = app + "demo.mls";

    ToolRun run = mlskey({"key", source, keyedFile});
    ASSERT_EQ(run.code, 0);
    std::string keyedText = readFile(keyedFile);
    // Keying changes bytes one for one: the size is the same, the content differs, and no zero
    // byte is produced.
    ASSERT_EQ(keyedText.size(), plain.size());
    EXPECT_NE(keyedText, plain);
    EXPECT_EQ(keyedText.find('\0'), std::string::npos);
    ASSERT_TRUE(load('C'));
    EXPECT_EQ(tx(2), "P\xF8" "edn\xED");
    EXPECT_EQ(tx(3), "Z\xE1pis  ");

    ASSERT_EQ(mlskey({"plain", keyedFile, R + "/back.mls"}).code, 0);
    EXPECT_EQ(readFile(R + "/back.mls"), plain);

    // A fourth argument gives the key in hex. The tool prints it, and the result equals scramble
    // with 0xA5.
    run = mlskey({"key", source, R + "/a5.mls", "A5"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "key A5");
    EXPECT_EQ(readFile(R + "/a5.mls"), tavro::language::mls::scramble(plain, 0xA5));

    // 1: the file cannot be keyed or read; 2: the command line is wrong.
    const struct {
        std::vector<std::string> arguments;
        int code;
    } bad[] = {
        {{"key", source, R + "/x.mls", "30"}, 1},  // '0' is in the text
        {{"key", keyedFile, R + "/x.mls"}, 1},     // already keyed
        {{"key", R + "/none.mls", R + "/x.mls"}, 1},
        {{"plain", writeFile(R + "/empty.mls", ""), R + "/x.mls"}, 1},
        {{"key", source, R + "/x.mls", "0"}, 2},   // no key
        {{"key", source, R + "/x.mls", "1FF"}, 2},
        {{"unkey", source, R + "/x.mls"}, 2},
        {{"key"}, 2},
    };
    for (const auto &[arguments, code] : bad)
        EXPECT_EQ(mlskey(arguments).code, code) << arguments.front() << " " << arguments.back();
    // No failed run, whether from a wrong command line or unusable input, leaves its output file.
    EXPECT_FALSE(fs::exists(R + "/x.mls"));
}

}  // namespace
