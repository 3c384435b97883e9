// The developer's language-file conversion ("/mtol:", "/mtol@:",
// "/mtolex:", "/mtolex@:"): the multi-language source file of a program
// becomes one language file per language of its language list, written
// into the temporary folder + "_mtol/", which is then opened in the file
// manager.
//
// For every text number the H, E and V variants are compared: all equal
// gives one line "x%05d", H equal to V the common line and an "E" line, H
// equal to E the common line and a "V" line, otherwise the three lines
// "H", "E" and "V". Empty texts give no line; in the export forms ("ex") a
// number with an excluded text ("-item-exclude-") gives none at all.
#pragma once

#include <string>

namespace tavro::setup::window {

// The conversion parameter of the command line ("/mtol:" ...); empty when
// there is none.
std::string ConversionParameter();

// Converts the source that `value` names (its extension replaced by
// ".mls"). `parameter` is the parameter's name. The output folder, or empty
// when the source does not exist.
std::string ConvertLanguageFile(const std::string &parameter, const std::string &value);

}  // namespace tavro::setup::window
