// An RTF document item in the document editor docked in the document
// panel. Without that editor (the editor library did not open it) the
// picture view shows the item's name.
#pragma once

#include "window/editors.h"
#include "window/presenters/item_presenter.h"

class QWidget;

namespace imagora {

class DocumentPresenter final : public ItemPresenter {
public:
    // The document goes into the document editor of `editors` (which keeps
    // which item it holds: `index` gives the current item); `shown` is
    // called once a document is in it.
    DocumentPresenter(Editors &editors, QWidget *panel, PictureArea area, std::function<int()> index,
                      std::function<void()> shown);
    QString show(Item &item, const QString &path) override;
    // The document stays in the editor until the next one; the picture
    // area's stack hides the panel when another kind is shown.
    void stop() override {}

private:
    Editors &editors_;
    QWidget *panel_;
    PictureArea area_;
    std::function<int()> index_;
    std::function<void()> shown_;
};

}  // namespace imagora
