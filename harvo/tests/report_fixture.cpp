/*
 * Shared helpers for the harvo tests. HarvoTest creates files and folders under its temporary root
 * and returns what a ReportWriter wrote to a scratch file. readReport turns a UTF-16 LE report
 * back into 8-bit text, and linesOf and matchLines compare that text line by line, with patterns
 * and skips.
 */
#include "report_fixture.h"

#include "support/test_files.h"

#include "tavrolib/c00_text.h"

#include <filesystem>
#include <regex>

namespace harvo::test {

std::string HarvoTest::makeFile(const std::string &name, const std::string &content)
{
    return tavro::test::writeFile(rootPath(name), content);
}

std::string HarvoTest::makeFolder(const std::string &name)
{
    std::filesystem::create_directories(rootPath(name));
    return rootPath(name) + "/";
}

std::string HarvoTest::written(bool html, const std::function<void(ReportWriter &)> &write)
{
    const std::string file = rootPath("work.txt");
    // Every call reuses work.txt, so the previous content is removed first.
    std::filesystem::remove(file);
    {
        // The writer lives in its own block, so it is destroyed before the file is read back.
        ReportWriter writer(html, file, "Title");
        write(writer);
        EXPECT_TRUE(writer.flush());
    }
    return tavro::test::readFile(file);
}

std::string readReport(const std::string &file)
{
    const std::string bytes = tavro::test::readFile(file);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << file;
    std::u16string wide;
    // Code units are read in little-endian pairs from byte 2; an odd trailing byte is ignored.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    // The buffer allows two bytes per code unit plus a terminator, and the result is cut at the
    // first NUL.
    std::string text(2 * wide.size() + 1, '\0');
    C00_WideToStr(text.data(), static_cast<int32_t>(text.size()), wide.c_str(), 1);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A trailing CR LF adds no empty last line, and a lone LF stays inside its line.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::string matchLines(const std::vector<std::string> &lines, const std::vector<std::string> &expected)
{
    std::size_t at = 0;
    bool skipping = false;
    for (const std::string &pattern : expected) {
        if (pattern == "...") {
            skipping = true;
            continue;
        }
        const bool isPattern = pattern.rfind("re:", 0) == 0;
        const std::regex re(isPattern ? pattern.substr(3) : std::string());
        const auto matches = [&](const std::string &line) {
            return isPattern ? std::regex_match(line, re) : line == pattern;
        };
        // Without a preceding "..." the first mismatch fails at once. After one, lines are skipped
        // until one matches; for example, "..." then "[A]" passes over "x" and "y" to reach "[A]".
        while (at < lines.size() && !matches(lines[at])) {
            if (!skipping)
                return "line " + std::to_string(at + 1) + " \"" + lines[at] + "\" does not match \"" + pattern + "\"";
            ++at;
        }
        if (at == lines.size())
            return "no line matches \"" + pattern + "\"";
        // The matched line is used up, so the next expected line is compared with the line after
        // it.
        ++at;
        skipping = false;
    }
    return {};
}

}  // namespace harvo::test
