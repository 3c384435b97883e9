/*
 * Shows a document item in the document panel through the editors. When there is no document
 * editor, it shows the picture view with the item's name, marks and curves instead. Neither path
 * returns dimensions.
 */
#include "window/presenters/document_presenter.h"

#include "picture/view.h"

#include <QStackedWidget>

namespace imagora {

DocumentPresenter::DocumentPresenter(Editors &editors, QWidget *panel, PictureArea area, std::function<int()> index,
                                     std::function<void()> shown)
    : editors_(editors), panel_(panel), area_(area), index_(std::move(index)), shown_(std::move(shown))
{
}

QString DocumentPresenter::show(Item &item, const QString &path)
{
    if (!editors_.document()) {
        area_.showView();
        area_.view->setPlaceholder(item.name);
        area_.view->setPicture({}, &item.marks, &item.curves);
        return {};
    }
    // The editor gets the path, the current item's index and the panel's size, and `shown_`
    // follows.
    area_.screen->setCurrentWidget(panel_);
    editors_.showDocument(path, index_(), panel_->size());
    shown_();
    return {};
}

}  // namespace imagora
