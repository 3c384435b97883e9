/*
 * Brings the picture view forward in the area's stack and builds the bracketed dimensions. Frames
 * are added only above one: 640 x 480 with 1 frame gives "[640x480]".
 */
#include "window/presenters/item_presenter.h"

#include "picture/view.h"

#include <QStackedWidget>

namespace imagora {

void PictureArea::showView() const
{
    screen->setCurrentWidget(view);
}

QString dimensionsText(QSize size, int frames)
{
    QString text = "[" + QString::number(size.width()) + "x" + QString::number(size.height());
    if (frames > 1)
        text += "x" + QString::number(frames);
    return text + "]";
}

}  // namespace imagora
