// The stored registration defaults and the names of the registration keys.
#include "tavrolib/c17_registry.h"

#include "core/text/ansi.h"
#include "core/start_stop.h"
#include "core/registry/registration.h"
#include "platform/lasting.h"

#include <algorithm>

namespace {

// Passed as the limit to text::cut for company, display and product names; versions use
// kVersionCapacity.
constexpr std::size_t kNameCapacity = 300;
constexpr std::size_t kVersionCapacity = 64;
constexpr std::string_view kWindowsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";

// Set only by C17_SetApplicationInfo; withDefaults reads it to fill the parts a caller leaves
// empty.
tavro::platform::Lasting<tavro::registry::Registration> stored;

std::string cut(const char *text, std::size_t max)
{
    return std::string(tavro::text::cut(tavro::text::view(text), max));
}

// The fallback applies when the text is empty after cutting, so a blank argument takes the stored
// default.
std::string orDefault(const char *text, const std::string &fallback, std::size_t max)
{
    std::string value = cut(text, max);
    return value.empty() ? fallback : value;
}

}  // namespace

namespace tavro::registry {

// Each part falls back on its own, so a caller can give just the product and inherit the stored
// company.
Registration withDefaults(const char *company, const char *displayProduct, const char *product,
                          const char *version)
{
    return Registration{orDefault(company, stored->company, kNameCapacity),
                        orDefault(displayProduct, stored->displayProduct, kNameCapacity),
                        orDefault(product, stored->product, kNameCapacity),
                        orDefault(version, stored->version, kVersionCapacity)};
}

std::string companyKey(const Registration &r)
{
    return "SOFTWARE\\" + r.company;
}

std::string sharedKey(const Registration &r)
{
    return companyKey(r) + "\\_shared";
}

std::string serviceKey(const Registration &r)
{
    return companyKey(r) + "\\_service";
}

std::string productKey(const Registration &r)
{
    return companyKey(r) + "\\" + r.product;
}

// Company and product are joined by one space: company "A" and product "B" give
// "...\\CurrentVersion\\Uninstall\\A B".
std::string uninstallKey(const Registration &r)
{
    return std::string(kWindowsKey) + "Uninstall\\" + r.company + " " + r.product;
}

// Both '/' and '\\' count as separators. "C:\\x\\run.exe" gives "run.exe", a path with no
// separator is returned whole, and a trailing separator gives "", for which appPathsKey returns
// "".
std::string programFileOf(std::string_view exePath)
{
    std::size_t slash = exePath.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? exePath : exePath.substr(slash + 1));
}

std::string appPathsKey(std::string_view programFile)
{
    return programFile.empty() ? std::string() : std::string(kWindowsKey) + "App Paths\\" + std::string(programFile);
}

// Only blanks are replaced: company "My Co" and product "Tool" give "MyACo_Tool".
std::string programValueName(const Registration &r)
{
    std::string name = r.company + "_" + r.product;
    std::replace(name.begin(), name.end(), ' ', 'A');
    return name;
}

}  // namespace tavro::registry

namespace tavro::lifecycle {

// Passes null for all four parts, which leaves every stored default emptied by cutting.
void resetRegistrationValues()
{
    C17_SetApplicationInfo(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace tavro::lifecycle

// Replaces all four defaults, including with empty text. It returns true only when both company
// and product are non-empty; the values are stored even when it returns false.
TAVRO_API TavroBool C17_SetApplicationInfo(const char *company, const char *displayProduct, const char *product,
                                           const char *version)
{
    stored->company = cut(company, kNameCapacity);
    // Product is set before display name because an empty display name falls back to the new
    // product, not the old one.
    stored->product = cut(product, kNameCapacity);
    stored->displayProduct = orDefault(displayProduct, stored->product, kNameCapacity);
    stored->version = cut(version, kVersionCapacity);
    return !stored->company.empty() && !stored->product.empty();
}
