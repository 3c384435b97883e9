/*
 * Binds the functions of the host's lib_tavrolib.so by name and converts texts and names between
 * the library's 8-bit form and QString. library() first reuses a copy already loaded in the
 * process (RTLD_NOLOAD), then loads the library by name, binds every function and caches success.
 * Each conversion helper calls it and falls back to code-page conversion when binding fails.
 */
#include "library/binding.h"

#include "rtf/codepage.h"

#include <cstdio>
#include <dlfcn.h>

namespace scribo {

namespace {

constexpr const char *kLibraryFile = "lib_tavrolib.so";

// Plain values only: nothing here has a destructor to run at unload.
void *handle = nullptr;
Library bound{};
bool complete = false;

template <class F>
bool bind(F &function, const char *name)
{
    function = reinterpret_cast<F>(dlsym(handle, name));
    if (!function)
        std::fprintf(stderr, "scribo: %s has no function %s\n", kLibraryFile, name);
    return function != nullptr;
}

__attribute__((destructor)) void releaseLibrary()
{
    if (handle)
        dlclose(handle);
}

}  // namespace

const Library *library()
{
    if (complete)
        return &bound;
    if (!handle)
        handle = dlopen(kLibraryFile, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        handle = dlopen(kLibraryFile, RTLD_NOW);
    if (!handle) {
        std::fprintf(stderr, "scribo: cannot load %s: %s\n", kLibraryFile, dlerror());
        return nullptr;
    }
    // Each bind is called before `&& ok`, so every missing name is reported, not only the first.
    bool ok = bind(bound.errWatch, "C16_ErrWatch");
    ok = bind(bound.txInit, "C07_TxInit") && ok;
    ok = bind(bound.getFolderFile, "C04_PS_GetFolderFile") && ok;
    ok = bind(bound.getApplicationPath, "C04_GetApplicationPath") && ok;
    ok = bind(bound.getUnicodeConvert, "C00_GetUnicodeConvert") && ok;
    ok = bind(bound.iniOpen, "C15_IniOpen") && ok;
    ok = bind(bound.iniReadWrite, "C15_IniReadWrite") && ok;
    ok = bind(bound.iniClose, "C15_IniClose") && ok;
    ok = bind(bound.nameToSystem, "Tavro_NameToSystem") && ok;
    ok = bind(bound.nameFromSystem, "Tavro_NameFromSystem") && ok;
    // After a failure complete stays false and the handle is kept, so the next call binds again.
    complete = ok;
    return ok ? &bound : nullptr;
}

int libraryCodePage()
{
    const Library *functions = library();
    int32_t codePage = 0;
    uint32_t toWide = 0, toNarrow = 0;
    if (functions)
        functions->getUnicodeConvert(&codePage, &toWide, &toNarrow);
    // The library's numbers 0 and 3 mean 1250, 1 means 852 and 2 means 10029; any other value is
    // taken as the code page itself. Without bound functions codePage stays 0, so the result is
    // 1250.
    switch (codePage) {
    case 0:
    case 3: return 1250;
    case 1: return 852;
    case 2: return 10029;
    default: return codePage;
    }
}

QString fromLibrary(const char *text)
{
    if (!text)
        return {};
    return rtf::CodePage(libraryCodePage()).decode(QByteArray(text));
}

QByteArray toLibrary(const QString &text)
{
    return rtf::CodePage(libraryCodePage()).encodeText(text);
}

namespace {

// The result of one of the name conversions, with a larger buffer while the
// first one was too small.
QByteArray convertedName(int32_t (*convert)(const char *, char *, int32_t), const QByteArray &name)
{
    // The buffer starts at three bytes per input byte plus one, so a 10-byte name gets 31. A
    // returned length of at least the buffer size means the output was cut, so the call is retried
    // once with length + 1 bytes.
    QByteArray out(name.size() * 3 + 1, '\0');
    int32_t length = convert(name.constData(), out.data(), static_cast<int32_t>(out.size()));
    if (length >= out.size()) {
        out.resize(length + 1);
        length = convert(name.constData(), out.data(), static_cast<int32_t>(out.size()));
    }
    out.truncate(length);
    return out;
}

}  // namespace

QString fromLibraryName(const char *name)
{
    const Library *functions = library();
    // A null name goes through fromLibrary, which returns an empty string.
    if (!name || !functions)
        return fromLibrary(name);
    return QString::fromUtf8(convertedName(functions->nameToSystem, QByteArray(name)));
}

QByteArray toLibraryName(const QString &name)
{
    const Library *functions = library();
    if (!functions)
        return toLibrary(name);
    return convertedName(functions->nameFromSystem, name.toUtf8());
}

}  // namespace scribo
