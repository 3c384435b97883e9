// The installer's script key: install scripts ("sp.sqs") are stored
// scrambled with kind 3 of the buffer module (C18) and this key. The key is a
// setting: the value of TAVRO_SCRIPT_KEY when it is set and not empty, else
// the built-in 181-character value below. It is kept here only; the
// installer and tavroscramble (its default key for kind 3) both take it from
// ScriptKey(), so every tool writes and reads scripts alike. Never log or
// show it.
#pragma once

#include <cstdlib>

namespace tavro::setup {

inline constexpr char kScriptKey[] =
    "nwn!*&RCvcrQGBHPcv:EkJSB6KuQfRBa6c?Q:CH3nujWANB-JrM4L7bT?8Fi%5g52.xj*y-wKMP?%Z&fMLnLUZbuNK"
    "P#8M_AzR6g_MYTfN8#Bp7R6Nx8gRuCHtVco-xcCFr.__8RybmxibLK-2RQXyjtSfMs8NW_B*aN&Mm5wd+_FAV=h3B9L";

static_assert(sizeof kScriptKey == 182, "the built-in script key has 181 characters");

inline const char *ScriptKey()
{
    const char *setting = std::getenv("TAVRO_SCRIPT_KEY");
    return setting && *setting ? setting : kScriptKey;
}

}  // namespace tavro::setup
