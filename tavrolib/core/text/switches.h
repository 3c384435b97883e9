// Where a switch stands in a command line.
//
// A switch ("/debug", "/path:", "#ie:") counts only where a parameter
// begins: at the start of the line or right after a blank that is not inside
// double quotes. On Linux a path is full of slashes, so a plain substring
// search would find "/auto" in "/path:/media/usb/auto/" or "/utf8" in
// "/out:/tmp/utf8.log" and switch on what nobody asked for.
//
//   findSwitch("/path:/media/auto/ /auto", "/auto")   -> 19
//   findSwitch("/x \"a /auto b\"", "/auto")           -> npos (inside quotes)
//   findSwitch("/debug2 /q", "/debug")                -> 0 (a longer switch
//                                                        that begins with it)
#pragma once

#include <cstddef>
#include <string_view>

namespace tavro::text {

// Position of the first occurrence of `name` (ignoring letter case) that
// begins a parameter of `line`, or npos. A name that begins with a blank
// brings its own boundary and is found outside double quotes wherever it
// stands. An empty name is not found.
std::size_t findSwitch(std::string_view line, std::string_view name);

}  // namespace tavro::text
