// The setup window's own texts (its questions and their buttons), in Czech
// when the current language is Czech and in English otherwise. The texts of
// a product's pages come from its script and its language texts.
#pragma once

#include <QString>

namespace tavro::setup::window {

struct WindowTexts {
    QString yes, no;  // with their letters (Y, N; A, N) as keys
    QString stopInstall;    // the end button during an installation
    QString stopUninstall;  // ... during an uninstallation
    QString remove;         // before an uninstallation; %1 the product's name
};

const WindowTexts &CurrentWindowTexts();

}  // namespace tavro::setup::window
