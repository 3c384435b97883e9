#include "window/window_texts.h"

#include "tavrolib/c07_language.h"

namespace tavro::setup::window {

namespace {

const WindowTexts &english()
{
    static const WindowTexts texts{"&Yes", "&No", "Stop the installation?", "Stop the uninstallation?",
                                   "Remove %1 from this computer?"};
    return texts;
}

const WindowTexts &czech()
{
    static const WindowTexts texts{QString::fromUtf8("&Ano"), QString::fromUtf8("&Ne"),
                                   QString::fromUtf8("Přerušit instalaci?"), QString::fromUtf8("Přerušit odinstalaci?"),
                                   QString::fromUtf8("Odebrat %1 z tohoto počítače?")};
    return texts;
}

}  // namespace

const WindowTexts &CurrentWindowTexts() { return C07_GetJazyk(nullptr) == 'C' ? czech() : english(); }

}  // namespace tavro::setup::window
