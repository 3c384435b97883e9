// The texts of a data set made UTF-8, whatever its Specific Character Set.
//
// DCMTK converts through the C library's iconv, which on this system refuses
// the Japanese ISO 2022 sets (ISO 2022 IR 87, IR 159 and IR 13, and ISO_IR
// 13). Those are decoded here: the escape sequences of each value are
// followed (the default set again after each ^, =, \ and line end, as the
// standard says), the bytes rewritten as EUC-JP, and EUC-JP made UTF-8 by
// iconv; JIS X 0201 half-width katakana become EUC-JP's single-shift form.
// Examples: "ESC $ B ;3ED ESC ( B" is 山田, 0xD4 0xCF 0xC0 under ISO_IR 13
// is ﾔﾏﾀ.
//
// A refused conversion is never silent: the result names the character set
// and whether the patient's name is among the texts that stayed unreadable.
#pragma once

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdatset.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace imagora {

struct TextConversion {
    QString refused;             // the Specific Character Set not converted, empty when all was
    bool nameUnreadable = false; // the patient's name holds bytes of that set
};

// Converts every text of `data` to UTF-8 in place.
TextConversion convertTexts(DcmDataset &data);

// One value in the Japanese ISO 2022 sets as UTF-8; nothing when it holds an
// escape sequence of another set or bytes that are no character.
// `katakanaDefault`: the first value of the character set is IR 13, so the
// bytes 0xA1..0xDF are half-width katakana from the start.
std::optional<QByteArray> japaneseToUtf8(const QByteArray &value, bool katakanaDefault);

}  // namespace imagora
