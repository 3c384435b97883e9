// [Journal Errors of the Suite's Services]: the last error messages of the
// suite's service units ("tavro*") in the system journal, read with
// journalctl when it is installed: started directly with an argument
// vector, at most 50 entries, at most 10 seconds, at most 32 KB of output.
// When journalctl is missing or the journal is not readable, one line says
// so, with journalctl's own message; nothing of it reaches the terminal.
#pragma once

#include <string>

namespace harvo::linux_facts {

void writeJournal(std::string &out);

}  // namespace harvo::linux_facts
