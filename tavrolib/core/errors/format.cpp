#include "core/errors/format.h"

#include <cstdio>

namespace tavro::errors {

namespace {

constexpr std::size_t kDatePart = 11;  // "YYYY/MM/DD "

// "ERROR " for levels 8 and 32, "ALARM " for 16.
std::string_view wordOf(int32_t level)
{
    if (level == C16_LEVEL_SERIOUS || level == C16_LEVEL_FATAL)
        return "ERROR ";
    if (level == C16_LEVEL_ALARM)
        return "ALARM ";
    return {};
}

// "[0012] ", "[d0012] ", "[d] " or nothing.
std::string numberTag(const Message &message, bool withNumber)
{
    bool shown = withNumber && message.number >= 0;
    char tag[24] = "";
    if (message.debug() && shown)
        std::snprintf(tag, sizeof tag, "[d%04d] ", message.number);
    else if (message.debug())
        std::snprintf(tag, sizeof tag, "[d] ");
    else if (shown)
        std::snprintf(tag, sizeof tag, "[%04d] ", message.number);
    return tag;
}

}  // namespace

Stamps makeStamps(const TavroSystemTime &now, std::string &lastDay)
{
    char full[32];
    std::snprintf(full, sizeof full, "%04d/%02d/%02d %02d:%02d:%02d ", now.year % 10000, now.month % 100,
                  now.day % 100, now.hour % 100, now.minute % 100, now.second % 100);
    Stamps stamps;
    stamps.full = full;
    stamps.timeOfDay = stamps.full.substr(kDatePart);
    std::string day = stamps.full.substr(0, kDatePart);
    stamps.newDay = day != lastDay;
    lastDay = day;
    return stamps;
}

std::string_view stampFor(const Stamps &stamps, uint32_t stampMode)
{
    if (stampMode & C16_ERR_DATETIME)
        return stamps.full;
    if (stampMode & C16_ERR_TIME)
        return stamps.timeOfDay;
    return {};
}

std::string messageText(const Message &message, std::string_view stamp, bool withNumber)
{
    std::string out(stamp);
    out += numberTag(message, withNumber);
    out += message.text;
    return out;
}

LogLine logLine(const Message &message, const Stamps &stamps, bool stamped)
{
    std::string_view word = wordOf(message.level);
    std::string_view stamp = stamped ? (stamps.newDay ? stamps.full : stamps.timeOfDay) : std::string_view();
    if (!word.empty())
        stamp = stamps.full;
    LogLine line;
    line.error = !word.empty();
    if (line.error)
        line.text = "<B>";
    line.text += word;
    line.text += stamp;
    line.text += numberTag(message, true);
    line.text += message.text;
    if (line.error)
        line.text += "</B>";
    line.text += "\r\n";
    return line;
}

}  // namespace tavro::errors
