// Percent-encoding of texts for URIs (file paths, mailto: addresses).
#pragma once

#include <string>
#include <string_view>

namespace tavro::text {

// Whether a byte is an unreserved URI character: a letter, a digit or one
// of "-._~".
bool isUnreservedInUri(unsigned char c);

// `text` with every byte for which `plain` is false written as "%XX".
std::string percentEncoded(std::string_view text, bool (*plain)(unsigned char));

}  // namespace tavro::text
