/*
 * Creates an editor window after setting up font substitutions and loading the editor's texts,
 * then initialises the library's text functions.
 */
#include "library/open_editor.h"

#include "library/tavrolib.h"
#include "library/edit_form.h"
#include "library/texts.h"

#include <QFont>

namespace scribo {

EditForm *openEditor(QWidget *parent, QObject *notify, uint32_t message, const QString &caption)
{
    const Library *functions = library();
    if (!functions)
        return nullptr;
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    // The editor's texts in the language the host uses now.
    loadTexts();
    // Only the low 16 bits of the message are kept: 0x12340401 becomes 0x0401.
    auto *form = new EditForm(parent, notify, message & 0xFFFF, caption);
    functions->C07_TxInit(0, 0, nullptr);
    return form;
}

}  // namespace scribo
