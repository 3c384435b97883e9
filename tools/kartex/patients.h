// The demo patients of the stand-in: a short built-in list, or a file with
// one patient a line, "surname;first name;birth number" (8-bit text in the
// library's code page; empty lines and lines beginning with '#' are skipped).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kartex {

struct Patient {
    std::string surname;
    std::string firstName;
    std::string birthNumber;
};

std::vector<Patient> builtInPatients();

// The patients of `file`; nothing when it cannot be read or names none.
std::optional<std::vector<Patient>> readPatients(const std::string &file);

}  // namespace kartex
