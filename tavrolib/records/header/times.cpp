// Record, second and processing date-times.
#include "records/header/state.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c03_header.h"

#include <cstdio>

using namespace tavro::header;

namespace {

int recordOffset(TavroBool second)
{
    // Picks the second date-time instead of the record date-time.
    return second ? at::kSecondYear : at::kRecordYear;
}

}  // namespace

TAVRO_API const char *C03_StrGetHlavDateTime(int32_t item, int32_t format)
{
    unsigned char *h = data();
    if (!h)
        return nullptr;
    int offset = 0;
    bool withTime = true;
    switch (item) {
    // A birth date has no time, which gives time 0.
    case C03_ITEM_BIRTH_YEAR: case C03_ITEM_BIRTH_DATE: offset = at::kBirthYear; withTime = false; break;
    case C03_ITEM_RECORD_YEAR: case C03_ITEM_RECORD_DATE: case C03_ITEM_RECORD_TIME: offset = at::kRecordYear; break;
    case C03_ITEM_SECOND_YEAR: case C03_ITEM_SECOND_DATE: case C03_ITEM_SECOND_TIME: offset = at::kSecondYear; break;
    case C03_ITEM_PROCESSING_YEAR: case C03_ITEM_PROCESSING_DATE: case C03_ITEM_PROCESSING_TIME:
        offset = at::kProcessingYear;
        break;
    default: return nullptr;
    }
    // The year is read as a signed 16-bit value. Year 2023 with month 5 and day 7 gives 20230507,
    // and a negative year gives a negative date, which returns null.
    int32_t date = dateAt(h, offset);
    int32_t time = withTime ? timeAt(h, offset + 4) : 0;
    if (date < 0 || date > 99991231 || time < 0 || time > 999999)
        return nullptr;
    char text[32];
    // For example, "20230507aa143000" for 14:30:00.
    std::snprintf(text, sizeof text, "%08daa%06d", date, time);
    return C00_DateTimeConvert(text, format);
}

TAVRO_API void C03_SetRecordTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                 int32_t second, TavroBool secondDateTime)
{
    unsigned char *h = data();
    if (!h)
        return;
    int offset = recordOffset(secondDateTime);
    // Parts are stored without validation, each cut to its field width, and then the record
    // database is told.
    store16(h + offset, static_cast<uint16_t>(year));
    h[offset + 2] = static_cast<unsigned char>(month);
    h[offset + 3] = static_cast<unsigned char>(day);
    h[offset + 4] = static_cast<unsigned char>(hour);
    h[offset + 5] = static_cast<unsigned char>(minute);
    h[offset + 6] = static_cast<unsigned char>(second);
    recordTimeChanged();
}

TAVRO_API void C03_SetRecordTimeEx(int32_t date, int32_t time, TavroBool secondDateTime)
{
    // 20230507 and 143005 split into 2023, 5, 7 and 14, 30, 5.
    C03_SetRecordTime(date / 10000, date / 100 % 100, date % 100, time / 10000, time / 100 % 100, time % 100,
                      secondDateTime);
}

TAVRO_API TavroBool C03_GetRecordTimeEx(int32_t *date, int32_t *time, TavroBool secondDateTime)
{
    unsigned char *h = data();
    // Requested parts are written even when they are 0, but a zero date or time makes the result
    // false.
    if (!h || (!date && !time))
        return 0;
    int offset = recordOffset(secondDateTime);
    bool ok = true;
    if (date) {
        *date = dateAt(h, offset);
        ok = ok && *date != 0;
    }
    if (time) {
        *time = timeAt(h, offset + 4);
        ok = ok && *time != 0;
    }
    return ok;
}

TAVRO_API void C03_SetCurrentRecordTimeEx(TavroBool reset, TavroBool secondDateTime, int32_t addSeconds)
{
    if (!data())
        return;
    // The clock is read only on reset or first use. Later calls build on the held value, so
    // repeated addSeconds steps move forward from it.
    if (reset || state.heldDate == 0) {
        state.heldDate = C00_CurrentDate();
        state.heldTime = C00_CurrentTime();
    }
    if (addSeconds != 0) {
        int32_t date = 0, time = 0;
        // When the addition fails, the held value stays as it was.
        if (C00_DateTimeAddiator(state.heldDate, state.heldTime, 's', 0, addSeconds, &date, &time)) {
            state.heldDate = date;
            state.heldTime = time;
        }
    }
    C03_SetRecordTimeEx(state.heldDate, state.heldTime, secondDateTime);
}

TAVRO_API void C03_SetCurrentRecordTime(TavroBool reset, TavroBool secondDateTime)
{
    C03_SetCurrentRecordTimeEx(reset, secondDateTime, 0);
}

TAVRO_API int32_t C03_SetZpracTimeEx(int32_t date, int32_t time)
{
    unsigned char *h = data();
    if (!h)
        return 0;
    // A negative date means now. The date stored is also returned.
    if (date < 0) {
        date = C00_CurrentDate();
        time = C00_CurrentTime();
    }
    storeDateTime(h, at::kProcessingYear, date, time);
    return date;
}

TAVRO_API int32_t C03_GetZpracTimeEx(int32_t *time)
{
    unsigned char *h = data();
    if (time)
        *time = 0;
    // The processing time is reported only for a header with a readable version; otherwise both
    // date and time are 0.
    if (!h || C03_GetHlavVerzePlati() == 0)
        return 0;
    if (time)
        *time = timeAt(h, at::kProcessingYear + 4);
    return dateAt(h, at::kProcessingYear);
}
