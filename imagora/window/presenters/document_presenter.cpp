#include "window/presenters/document_presenter.h"

#include "picture/view.h"

#include <QFile>
#include <QStackedWidget>

namespace imagora {

DocumentPresenter::DocumentPresenter(const Api &api, std::function<EditorHandle()> editor, QWidget *panel,
                                     PictureArea area, std::function<void()> shown)
    : api_(api), editor_(std::move(editor)), panel_(panel), area_(area), shown_(std::move(shown))
{
}

QString DocumentPresenter::show(Item &item, const QString &path)
{
    const EditorHandle editor = editor_();
    if (!editor) {
        area_.showView();
        area_.view->setPlaceholder(item.name);
        area_.view->setPicture({}, &item.marks, &item.curves);
        return {};
    }
    area_.screen->setCurrentWidget(panel_);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        api_.SendRtfToEditor(editor, &file, 1);
    api_.ShowEditor(editor, 0, 0, panel_->width(), panel_->height(), nullptr);
    shown_();
    return {};
}

}  // namespace imagora
