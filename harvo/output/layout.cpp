/*
 * Implements the column, line and date helpers of the report, each building a new string or
 * editing the line it is given.
 */
#include "output/layout.h"

namespace harvo {

std::string fitted(std::string_view text, std::size_t width)
{
    std::string result(text.substr(0, width));
    result.resize(width, ' ');
    return result;
}

std::string padded(std::string_view text, std::size_t width)
{
    std::string result(text);
    if (result.size() < width)
        result.resize(width, ' ');
    return result;
}

void putAt(std::string &line, std::size_t position, std::string_view field)
{
    // resize also cuts: putAt on "abcdef" at 3 with "XY" gives "abcXY".
    line.resize(position, ' ');
    line += field;
}

std::string dashLine()
{
    return std::string(77, '-') + kCrLf;
}

std::string dotLine()
{
    return std::string(77, '.') + kCrLf;
}

std::string oneLine(std::string_view text)
{
    std::string result(text);
    // Only bytes below 32 and 127 change; bytes from 128 up, as in UTF-8 text, stay.
    for (char &c : result)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = '?';
    return result;
}

std::string dateMinutes(int date, int time)
{
    // Seconds are dropped: time 93005 gives "09:30".
    return format("%04d/%02d/%02d %02d:%02d", date / 10000, date / 100 % 100, date % 100, time / 10000,
                  time / 100 % 100);
}

}  // namespace harvo
