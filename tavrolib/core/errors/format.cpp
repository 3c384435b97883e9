/*
 * Builds the texts of the error channel's outputs by hand, with no printf. makeStamps turns a
 * system time into a full stamp and a time-of-day stamp, and records the date in the caller's
 * lastDay so that logLine can give the first line of a new day the full stamp. stampFor picks one
 * of those stamps by mode. messageText and logLine both put the tag from numberTag before the
 * text; that view points into a buffer the caller owns and must keep alive while it is used.
 */
#include "core/errors/format.h"

namespace tavro::errors {

namespace {

// The length of the date part, and so the offset where the time of day starts in the full stamp.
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

// Writes `value` (0 or more) with at least `width` digits at `out`; returns
// the end. Every message passes here, so no printf.
char *putDigits(char *out, uint32_t value, int width)
{
    char digits[10];
    int count = 0;
    // Digits are collected lowest first and then written in reverse; zeros pad up to width, but a
    // longer value is never cut: 7 at width 2 gives "07", and 12345 at width 4 gives "12345".
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count < width)
        digits[count++] = '0';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// "[0012] ", "[d0012] ", "[d] " or nothing.
std::string_view numberTag(const Message &message, bool withNumber, char (&tag)[16])
{
    bool shown = withNumber && message.number >= 0;
    if (!shown && !message.debug())
        return {};
    // At most "[d", ten digits and "] " are written, which is 14 of the 16 bytes.
    char *end = tag;
    *end++ = '[';
    if (message.debug())
        *end++ = 'd';
    if (shown)
        end = putDigits(end, static_cast<uint32_t>(message.number), 4);
    *end++ = ']';
    *end++ = ' ';
    return {tag, static_cast<std::size_t>(end - tag)};
}

}  // namespace

Stamps makeStamps(const TavroSystemTime &now, std::string &lastDay)
{
    // "%04d/%02d/%02d %02d:%02d:%02d "
    char full[24];
    // Each field is reduced to its width, so the stamp takes exactly 20 of the 24 bytes.
    char *end = putDigits(full, now.year % 10000u, 4);
    *end++ = '/';
    end = putDigits(end, now.month % 100u, 2);
    *end++ = '/';
    end = putDigits(end, now.day % 100u, 2);
    *end++ = ' ';
    end = putDigits(end, now.hour % 100u, 2);
    *end++ = ':';
    end = putDigits(end, now.minute % 100u, 2);
    *end++ = ':';
    end = putDigits(end, now.second % 100u, 2);
    *end++ = ' ';
    Stamps stamps;
    stamps.full.assign(full, end);
    stamps.timeOfDay.assign(full + kDatePart, end);
    std::string_view day(full, kDatePart);
    // An empty lastDay, as before the first stamp, always counts as a new day.
    stamps.newDay = day != lastDay;
    if (stamps.newDay)
        lastDay = day;
    return stamps;
}

std::string_view stampFor(const Stamps &stamps, uint32_t stampMode)
{
    // When both bits are set, DATETIME wins.
    if (stampMode & C16_ERR_DATETIME)
        return stamps.full;
    if (stampMode & C16_ERR_TIME)
        return stamps.timeOfDay;
    return {};
}

std::string messageText(const Message &message, std::string_view stamp, bool withNumber)
{
    char tag[16];
    std::string_view number = numberTag(message, withNumber, tag);
    std::string out;
    out.reserve(stamp.size() + number.size() + message.text.size());
    out.append(stamp).append(number).append(message.text);
    return out;
}

LogLine logLine(const Message &message, const Stamps &stamps, bool stamped)
{
    std::string_view word = wordOf(message.level);
    std::string_view stamp = stamped ? (stamps.newDay ? stamps.full : stamps.timeOfDay) : std::string_view();
    // Error lines take the full stamp even when `stamped` is false.
    if (!word.empty())
        stamp = stamps.full;
    char tag[16];
    std::string_view number = numberTag(message, true, tag);
    LogLine line;
    line.error = !word.empty();
    line.text.reserve(word.size() + stamp.size() + number.size() + message.text.size() + 11);
    if (line.error)
        line.text = "<B>";
    line.text += word;
    line.text += stamp;
    line.text += number;
    line.text += message.text;
    if (line.error)
        line.text += "</B>";
    line.text += "\r\n";
    return line;
}

}  // namespace tavro::errors
