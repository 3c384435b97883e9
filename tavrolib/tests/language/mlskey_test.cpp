// The mlskey tool: a keyed file reads as the plain one and turns back into it.
#include "language_fixture.h"

#include "support/child_process.h"

namespace {

using namespace tavro::test;

struct ToolRun {
    int code;
    std::string output;
};

ToolRun mlskey(const std::vector<std::string> &args)
{
    ChildProcess child(TAVRO_MLSKEY, args);
    std::string output = child.readLine();
    return {child.wait(), output};
}

TEST_F(LanguageTest, KeyedByTheToolAndBack)
{
    const std::string plain = lines({"00001CE[C] \xC8" "e\x9Atina", "00002CEP\xF8" "edn\xED", "00003CEZ\xE1pis  \""});
    const std::string source = writeFile(R + "/plain.mls", plain);
    const std::string keyedFile = app + "demo.mls";

    ToolRun run = mlskey({"key", source, keyedFile});
    ASSERT_EQ(run.code, 0);
    std::string keyedText = readFile(keyedFile);
    ASSERT_EQ(keyedText.size(), plain.size());
    EXPECT_NE(keyedText, plain);
    EXPECT_EQ(keyedText.find('\0'), std::string::npos);
    ASSERT_TRUE(load('C'));
    EXPECT_EQ(tx(2), "P\xF8" "edn\xED");
    EXPECT_EQ(tx(3), "Z\xE1pis  ");

    ASSERT_EQ(mlskey({"plain", keyedFile, R + "/back.mls"}).code, 0);
    EXPECT_EQ(readFile(R + "/back.mls"), plain);

    run = mlskey({"key", source, R + "/a5.mls", "A5"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "key A5");
    EXPECT_EQ(readFile(R + "/a5.mls"), tavro::language::mls::scramble(plain, 0xA5));

    for (const std::vector<std::string> &bad : std::vector<std::vector<std::string>>{
             {"key", source, R + "/x.mls", "30"},    // '0' is in the text
             {"key", source, R + "/x.mls", "0"},     // no key
             {"key", source, R + "/x.mls", "1FF"},
             {"key", keyedFile, R + "/x.mls"},       // already keyed
             {"key", R + "/none.mls", R + "/x.mls"},
             {"plain", writeFile(R + "/empty.mls", ""), R + "/x.mls"},
             {"unkey", source, R + "/x.mls"},
             {"key"},
         })
        EXPECT_EQ(mlskey(bad).code, 1) << bad.front();
    EXPECT_FALSE(fs::exists(R + "/x.mls"));
}

}  // namespace
