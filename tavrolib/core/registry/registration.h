// The suite's registration keys under HKEY_LOCAL_MACHINE, shared by the
// registration functions of module C17.
#pragma once

#include <string>
#include <string_view>

namespace tavro::registry {

// Company, names and version of a registration; empty parts taken from the
// stored defaults (C17_SetApplicationInfo).
struct Registration {
    std::string company;
    std::string displayProduct;
    std::string product;
    std::string version;
};

Registration withDefaults(const char *company, const char *displayProduct, const char *product,
                          const char *version);

std::string companyKey(const Registration &r);  // SOFTWARE\<company>
std::string sharedKey(const Registration &r);   // SOFTWARE\<company>\_shared
std::string serviceKey(const Registration &r);  // SOFTWARE\<company>\_service
std::string productKey(const Registration &r);  // SOFTWARE\<company>\<product>
std::string uninstallKey(const Registration &r);
// The program's file name: the part of exePath after its last separator.
std::string programFileOf(std::string_view exePath);
// The App Paths key of a program file; empty for an empty name.
std::string appPathsKey(std::string_view programFile);

// <company>_<product> with blanks turned into 'A': the program's value in
// the _shared and _service keys.
std::string programValueName(const Registration &r);

}  // namespace tavro::registry
