// The texts of the error channel: stamps, and a message as the list, the
// dialog, the logs and the indicator window show it.
#pragma once

#include "tavrolib/c00_time.h"
#include "tavrolib/c16_errors.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::errors {

struct Message {
    int32_t number = 0;  // negative: not shown
    std::string_view text;
    int32_t level = 0;
    uint32_t mode = 0;

    bool debug() const { return (mode & C16_ERR_DEBUG) != 0; }
};

struct Stamps {
    std::string full;        // "YYYY/MM/DD HH:MM:SS "; empty when no output uses stamps
    std::string timeOfDay;   // "HH:MM:SS "
    bool newDay = false;     // the date differs from the previous stamp's
};

// The stamps of `now`. `lastDay` holds the date part of the previous full
// stamp and is updated.
Stamps makeStamps(const TavroSystemTime &now, std::string &lastDay);

// The stamp a stamp mode asks for: full for C16_ERR_DATETIME, the time of
// day for C16_ERR_TIME, else none.
std::string_view stampFor(const Stamps &stamps, uint32_t stampMode);

// stamp + "[%04d] text" (debug messages "[d%04d] text"; without a number
// "text", or "[d] text"): the text of the list and the dialog. The window
// line is the same with `withNumber` false for its "no number" mode.
std::string messageText(const Message &message, std::string_view stamp, bool withNumber = true);

struct LogLine {
    std::string text;    // ends with CR LF
    bool error = false;  // an ERROR or ALARM line
};

// The line for the working files: the time of day when `stamped`, the full
// stamp on a new day; ERROR and ALARM lines carry the full stamp and are
// enclosed in "<B>" and "</B>".
LogLine logLine(const Message &message, const Stamps &stamps, bool stamped);

}  // namespace tavro::errors
