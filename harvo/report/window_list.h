// The top-level windows of the session: process, handle, class and title,
// sorted, written straight to the work file after a flush.
#pragma once

#include "output/writer.h"

#include <string>
#include <vector>

namespace harvo {

// One entry: "   %08X / %08X  class" brought to 49 characters (cut with
// "..."), a blank and the title.
std::string windowEntry(uint32_t process, uint32_t window, const std::string &className, const std::string &title);

std::vector<std::string> windowEntries();

void writeWindowList(ReportWriter &writer, std::vector<std::string> entries);

}  // namespace harvo
