// The message codes of the database vocabulary and their tests.
#include "tavrolib/c05_database.h"

namespace {

// lParam asks for the code (0) or carries one, compared as a signed byte.
int32_t codeIf(intptr_t lParam, int8_t code)
{
    // A zero lParam asks for the code and gets it back. Otherwise only the low byte is compared,
    // so 266 (0x10A) still matches code 10, and a mismatch returns 0.
    return lParam == 0 || static_cast<int8_t>(lParam) == code ? code : 0;
}

}  // namespace

// Each use defines an exported C05_GetMsgs_<name> that answers through codeIf with its fixed code.
#define TAVRO_MESSAGE_CODE(name, code) \
    TAVRO_API int32_t C05_GetMsgs_##name(intptr_t lParam) { return codeIf(lParam, code); }

TAVRO_MESSAGE_CODE(Upozorneni, 10)
TAVRO_MESSAGE_CODE(Varovani, 11)
TAVRO_MESSAGE_CODE(Napomenuti, 12)
TAVRO_MESSAGE_CODE(DbMinimize, 50)
TAVRO_MESSAGE_CODE(DbLock, 60)
TAVRO_MESSAGE_CODE(DbUnlock, 61)
TAVRO_MESSAGE_CODE(DbAddRecord, 70)
TAVRO_MESSAGE_CODE(DbAddHeadRecord, 71)
TAVRO_MESSAGE_CODE(AppActivation, 72)
TAVRO_MESSAGE_CODE(PatientChange, 73)
TAVRO_MESSAGE_CODE(RecordChange, 74)
TAVRO_MESSAGE_CODE(UsrSaveOk, 75)
TAVRO_MESSAGE_CODE(UsrSaveErr, 76)
TAVRO_MESSAGE_CODE(AppGetData, 78)
TAVRO_MESSAGE_CODE(NewAppReady, 80)
TAVRO_MESSAGE_CODE(UsrPathFileReq, 81)
TAVRO_MESSAGE_CODE(DbLoadFileInfo, 82)
TAVRO_MESSAGE_CODE(UsrLoadFileReq, 84)
TAVRO_MESSAGE_CODE(AppShow, 90)
TAVRO_MESSAGE_CODE(AppHide, 91)
TAVRO_MESSAGE_CODE(DbShow, 92)
TAVRO_MESSAGE_CODE(DbHide, 93)

#undef TAVRO_MESSAGE_CODE

TAVRO_API int32_t C05_GetMsgs_DbDataActionX(intptr_t lParam, int32_t x, TavroBool *variant)
{
    // A zero lParam gets back 100 + x cut to a byte, and variant is left untouched.
    const auto code = static_cast<uint8_t>(100 + x);
    if (lParam == 0)
        return code;
    // Only 100..109 are data actions; 105..109 are the variant form of 100..104.
    if (lParam < 100 || lParam > 109)
        return 0;
    const bool isVariant = lParam >= 105;
    const intptr_t reduced = isVariant ? lParam - 5 : lParam;
    // Example: lParam 107 with x 2 reduces to 102 and matches. With x 7 it also reduces to 102 and
    // fails, so an x of 5..9 never matches a non-zero lParam.
    if (reduced != 100 + static_cast<intptr_t>(x))
        return 0;
    if (variant)
        *variant = isVariant ? 1 : 0;
    // The result is the plain code, without the variant's added 5.
    return static_cast<int32_t>(reduced);
}
