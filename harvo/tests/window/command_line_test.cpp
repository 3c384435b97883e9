// The program without a window: a report collected into a file, and the
// answers to a missing or unusable output path.
#include "report_fixture.h"

#include "support/child_process.h"
#include "support/test_files.h"

namespace harvo::test {
namespace {

class HarvoCommandLineTest : public HarvoTest {
protected:
    int runHarvo(const std::vector<std::string> &args, std::string &output)
    {
        tavro::test::ChildProcess harvo(HARVO_PROGRAM, args);
        EXPECT_TRUE(harvo.started());
        output.clear();
        for (std::string line; !(line = harvo.readLine()).empty();)
            output += line + "\n";
        return harvo.wait();
    }
};

TEST_F(HarvoCommandLineTest, CollectsAReportIntoAFile)
{
    std::string output;
    const std::string html = rootPath("out/report.html");
    makeFolder("out");
    EXPECT_EQ(runHarvo({"/out:" + html, "/u:Clinic", "/w:Reception"}, output), 0);
    EXPECT_EQ(output, html + "\n");
    const std::string text = readReport(html);
    EXPECT_EQ(text.substr(0, 6), "<HTML>");
    EXPECT_NE(text.find("<strong>Customer:               </strong>Clinic / Reception"), std::string::npos);

    const std::string plain = rootPath("out/report.log");
    EXPECT_EQ(runHarvo({"/out:" + plain}, output), 0);
    EXPECT_EQ(readReport(plain).substr(0, 28), "TAVRO Service Data Collector");
}

// The command line comes in UTF-8: the customer reads right in the report
// and the report file gets the name as it was typed.
TEST_F(HarvoCommandLineTest, CzechNamesOnTheCommandLine)
{
    std::string output;
    makeFolder("out");
    const std::string file = rootPath("out/Zpráva č.1.log");
    EXPECT_EQ(runHarvo({"/out:" + file, "/u:Dvořák"}, output), 0);
    EXPECT_EQ(output, file + "\n");
    EXPECT_NE(readReport(file).find("Customer:               Dvo\xF8\xE1k"), std::string::npos);
}

// "/utf8" writes the same report as UTF-8, without a byte-order mark.
TEST_F(HarvoCommandLineTest, TheUtf8Form)
{
    std::string output;
    const std::string file = rootPath("Zpráva.log");
    EXPECT_EQ(runHarvo({"/out:" + file, "/u:Dvořák", "/utf8"}, output), 0);
    const std::string text = tavro::test::readFile(file);
    EXPECT_EQ(text.substr(0, 29), "TAVRO Service Data Collector ");
    EXPECT_NE(text.find("\r\nCustomer:               Dvořák\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSystem Information Report\r\n"), std::string::npos);
}

// A folder or file named like a switch is part of the path, not a switch:
// the report stays UTF-16.
TEST_F(HarvoCommandLineTest, SwitchNamesInsideTheOutputPath)
{
    std::string output;
    makeFolder("utf8");
    makeFolder("keeppd");
    for (const char *name : {"utf8/report.log", "utf8/utf8.log", "keeppd/utf8"}) {
        const std::string file = rootPath(name);
        EXPECT_EQ(runHarvo({"/out:" + file}, output), 0) << name;
        EXPECT_EQ(tavro::test::readFile(file).substr(0, 2), "\xFF\xFE") << name << ": UTF-16 with its byte-order mark";
    }
}

TEST_F(HarvoCommandLineTest, MissingOrUnusableOutputPaths)
{
    std::string output;
    EXPECT_EQ(runHarvo({"/out:"}, output), 1);
    EXPECT_EQ(runHarvo({"/out:" + rootPath("no/such/folder/report.html")}, output), 2);
    EXPECT_EQ(output, "");
}

}  // namespace
}  // namespace harvo::test
