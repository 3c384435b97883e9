// What the harvo tests share: a temporary root, the text a writer produced,
// reading a finished (UTF-16) report back, and matching a report line by
// line against expected lines with patterns.
#pragma once

#include "output/writer.h"
#include "support/temp_root.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace harvo::test {

class HarvoTest : public ::testing::Test {
protected:
    // Creates `name` (with its folders) under the root; returns its path.
    std::string makeFile(const std::string &name, const std::string &content);
    // Creates the folder `name` under the root; returns its path with '/'.
    std::string makeFolder(const std::string &name);
    std::string rootPath(const std::string &name) const { return root.path() + "/" + name; }

    // What `write` leaves in a fresh work file, flushed.
    std::string written(bool html, const std::function<void(ReportWriter &)> &write);

    tavro::test::TempRoot root;
};

// A UTF-16 little-endian file with a byte-order mark as the 8-bit text of
// the library's code page; fails the test when the mark is missing.
std::string readReport(const std::string &file);

// The lines of `text` split at CR LF.
std::vector<std::string> linesOf(const std::string &text);

// Matches `lines` against `expected`: each expected line is the next line
// as it stands, or after "re:" a regular expression for it; "..." lets any
// number of lines pass until the next expected line matches. Returns a description of the first
// difference, empty when everything matched.
std::string matchLines(const std::vector<std::string> &lines, const std::vector<std::string> &expected);

}  // namespace harvo::test
