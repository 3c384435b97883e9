/*
 * Supplies the demo patients, either three fixed entries or the ones parsed from a
 * semicolon-separated text file. readPatients gives nullopt both when the file cannot be opened
 * and when no line yields a patient.
 */
#include "patients.h"

#include <fstream>

namespace kartex {

std::vector<Patient> builtInPatients()
{
    return {
        {"Novakova", "Jana", "855215/0002"},
        {"Dvorak", "Petr", "790101/0018"},
        {"Svobodova", "Eva", "016103/0001"},
    };
}

std::optional<std::vector<Patient>> readPatients(const std::string &file)
{
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    std::vector<Patient> patients;
    std::string line;
    while (std::getline(in, line)) {
        // A trailing carriage return is dropped so CRLF files give the same birth numbers.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        std::size_t first = line.find(';');
        // A line with fewer than two semicolons is skipped; everything after the second goes whole
        // into the birth number, so "a;b;c;d" gives "c;d".
        std::size_t second = first == std::string::npos ? first : line.find(';', first + 1);
        if (second == std::string::npos)
            continue;
        patients.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    if (patients.empty())
        return std::nullopt;
    return patients;
}

}  // namespace kartex
