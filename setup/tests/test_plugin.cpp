// An installer plug-in for the tests: appends "number:text" of every call to
// the file named by TAVRO_TEST_PLUGIN_LOG, answers call 1000 with 42 and
// call 1001 with "done".
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void note(int32_t function, const char *text)
{
    const char *log = std::getenv("TAVRO_TEST_PLUGIN_LOG");
    if (!log)
        return;
    if (std::FILE *out = std::fopen(log, "a")) {
        std::fprintf(out, "%d:%s\n", function, text ? text : "");
        std::fclose(out);
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t PIint(int32_t function, uint8_t, const char *text, int32_t,
                                                                 int32_t, int32_t, int32_t)
{
    note(function, text);
    return function == 1000 ? 42 : 0;
}

extern "C" __attribute__((visibility("default"))) const char *PIstr(int32_t function, uint8_t, const char *text,
                                                                     int32_t, int32_t, int32_t, int32_t)
{
    note(function, text);
    return function == 1001 ? "done" : "";
}
