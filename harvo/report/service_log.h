// Service logs copied into a report: scrambled logs made readable, and the
// personal data of the suite's patient logs masked.
//
// A log whose first byte is '-' is plain. Any other log is scrambled: its
// first byte XOR the log mask gives the key, the first byte is shown as ':'
// and every later byte is XORed with the key.
//
// Personal data, chosen by the log's file name (without folder and
// extension, letter case ignored):
//  - "kartex*": after each "kartex.exe" on a line, the values of the switches
//    " /j", " /r", " /hfmly", " /hname" and " /hrcid" become 'x' (the switch
//    and the one character after it stay; the value ends at a blank or a
//    control character);
//  - "pulgor*": on a line with "[0150] " everything from the first '=' after
//    it becomes 'x'; on a line with "[0160] " or "Rodné číslo:" everything
//    from the first '/' after it becomes '$'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace harvo {

// The mask with which the suite's log writer scrambles its service logs.
inline constexpr uint8_t kDefaultLogMask = 0x5A;

// `log` readable: a plain log as it is, a scrambled one unscrambled.
std::string unscrambledLog(std::string log, uint8_t mask);

// `log` with the personal data of the file `name` masked.
std::string withoutPersonalData(std::string log, std::string_view name);

}  // namespace harvo
