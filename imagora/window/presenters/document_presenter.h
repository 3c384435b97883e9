// An RTF document item in the document editor docked in the document
// panel. Without that editor (the editor library did not open it) the
// picture view shows the item's name.
#pragma once

#include "libraries.h"
#include "window/presenters/item_presenter.h"

class QWidget;

namespace imagora {

class DocumentPresenter final : public ItemPresenter {
public:
    // `editor` gives the document editor, null while none is open; `shown`
    // is called once a document is in it.
    DocumentPresenter(const Api &api, std::function<EditorHandle()> editor, QWidget *panel, PictureArea area,
                      std::function<void()> shown);
    QString show(Item &item, const QString &path) override;
    // The document stays in the editor until the next one; the picture
    // area's stack hides the panel when another kind is shown.
    void stop() override {}

private:
    const Api &api_;
    std::function<EditorHandle()> editor_;
    QWidget *panel_;
    PictureArea area_;
    std::function<void()> shown_;
};

}  // namespace imagora
