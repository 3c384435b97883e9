// The library's information function, read by programs and plug-in hosts
// that look libraries up by name.
#include "tavrolib/c00_frame.h"

#include "core/frame/result_buffer.h"


namespace {

constexpr const char *kProductAndVersion = "TAVRO common library " TAVRO_VERSION;
constexpr const char *kCompany = "TAVRO";

}  // namespace

TAVRO_API const char *I_tavrolib_dll(int32_t kind, int32_t /*language*/)
{
    static tavro::ResultBuffer<220> result;
    switch (kind) {
    case 0:
        return result.set(kProductAndVersion);
    case 1:
        return result.set(TAVRO_VERSION);
    case 2:
        return result.set(__DATE__ " " __TIME__);
    case 5:
        return result.set(kCompany);
    case 20:
        return nullptr;  // not a command-line driver
    default:
        return result.set("");
    }
}

TAVRO_API const char *_tavrolib_dll(void)
{
    return I_tavrolib_dll(0, 0);
}
