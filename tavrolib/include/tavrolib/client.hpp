// The client kit for programs that load lib_tavrolib.so (or another library
// of the suite) at run time instead of linking it: the library opened by
// file name, its functions bound by name, and the texts between Qt and the
// library converted by the library itself. Static library tavrolib_client;
// it does not link lib_tavrolib.so.
//
// A program names the functions it needs in a list and makes a table of it;
// each pointer has the type of the function's declaration in the public
// headers, so a changed signature does not compile:
//
//   #define MY_FUNCTIONS(X) X(C16_ErrWatch) X(C07_TxInit)
//   struct MyFunctions {
//       TAVRO_CLIENT_TABLE(MY_FUNCTIONS)
//   };
//
//   tavro::client::Library library;
//   MyFunctions functions;
//   std::string error;
//   if (!library.open(folder, tavro::client::kTavrolibFile, error) ||
//       !library.bind(functions, error))
//       ... error: "lib_tavrolib.so: no function C07_TxInit"
#pragma once

#include "tavrolib/c00_text.h"
#include "tavrolib/tavro_text.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <type_traits>
#include <vector>

#define TAVRO_CLIENT_POINTER_(name) decltype(&::name) name = nullptr;
#define TAVRO_CLIENT_VISIT_(name) visit(name, #name);

// One pointer per name of LIST, null until bound, and eachFunction(visit),
// which calls visit(pointer, "name") for each.
#define TAVRO_CLIENT_TABLE(LIST)                                                                                  \
    LIST(TAVRO_CLIENT_POINTER_)                                                                                   \
    template <class Visit>                                                                                        \
    void eachFunction(Visit &&visit)                                                                              \
    {                                                                                                             \
        LIST(TAVRO_CLIENT_VISIT_)                                                                                 \
    }

namespace tavro::client {

// The library's SONAME: what a program that loads it at run time opens (the
// unversioned name exists only where the development files are installed).
inline constexpr const char *kTavrolibFile = "lib_tavrolib.so.1";

// A library of the process. Plain values only (a program may keep one in a
// static of a shared library): it stays loaded until close().
class Library {
public:
    // The copy of `file` this process has loaded already (one library state
    // per process), else the first `file` that is there in `folder` (the
    // build tree keeps the libraries beside the programs), in the private
    // library folder of an installation beside it (folder/../lib/tavro) or in
    // its library folder (folder/../lib), else the loader's search. `global` makes its names visible to libraries
    // loaded later.
    // False with `error` "file: why" when it cannot be loaded.
    bool open(const std::string &folder, const char *file, std::string &error, bool global = false);
    void close();

    bool isOpen() const { return handle_ != nullptr; }
    const char *file() const { return file_; }
    void *symbol(const char *name) const;

    // Fills every pointer of `table` (a TAVRO_CLIENT_TABLE); the names it
    // lacks, in the table's order (their pointers stay null).
    template <class Table>
    std::vector<std::string> bindAll(Table &table) const
    {
        std::vector<std::string> missing;
        table.eachFunction([&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol(name));
            if (!function)
                missing.emplace_back(name);
        });
        return missing;
    }

    // bindAll with the first missing function named in `error`
    // ("lib_tavrolib.so: no function C07_TxInit").
    template <class Table>
    bool bind(Table &table, std::string &error) const
    {
        const std::vector<std::string> missing = bindAll(table);
        if (!missing.empty())
            error = missingText(missing.front());
        return missing.empty();
    }

    // "file: no function NAME".
    std::string missingText(const std::string &name) const;

private:
    void *handle_ = nullptr;
    const char *file_ = "";
};

// ---- Texts ------------------------------------------------------------------
//
// The library's 8-bit texts are in its code page (windows-1250 unless a
// program sets another); names it hands to the system follow its escape
// rule (tavro_text.h). Once a program tells where its bound text functions
// are, the conversions are the library's own; before that (tools, tests of
// single parts) texts are read and written in windows-1250.

#define TAVRO_CLIENT_TEXT_FUNCTIONS(X)                                                                            \
    X(C00_StrToWide) X(C00_WideToStr) X(C00_GetUnicodeConvert) X(Tavro_NameToSystem) X(Tavro_NameFromSystem)

struct TextFunctions {
    TAVRO_CLIENT_TABLE(TAVRO_CLIENT_TEXT_FUNCTIONS)
};

// Converts through `functions` (bound, kept by the caller) from now on;
// null goes back to windows-1250.
void useLibraryText(const TextFunctions *functions);
// Converts through what `source` gives at each conversion (null: not bound
// yet), for a program that binds the library on first use.
using TextSource = const TextFunctions *(*)();
void useLibraryText(TextSource source);

// Texts of the C interface.
QString fromLibrary(const char *text);
QByteArray toLibrary(const QString &text);

// Names (paths, file and user names) of the C interface, so that a name from
// the library reaches the same file through Qt and back.
QString fromLibraryName(const char *name);
QByteArray toLibraryName(const QString &name);

// The Windows number of the library's code page (1250 by default).
int libraryCodePage();

}  // namespace tavro::client
