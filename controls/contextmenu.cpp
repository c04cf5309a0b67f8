/*
 * Turns a widget's context menu requests into a popup of the given menu.
 */
#include "contextmenu.h"

#include <QAbstractScrollArea>
#include <QMenu>

void attachContextMenu(QWidget *surface, QMenu *menu)
{
    surface->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *scrollArea = qobject_cast<QAbstractScrollArea *>(surface);
    QWidget *origin = scrollArea ? scrollArea->viewport() : surface;
    // The menu is the context object, so the connection ends when it is destroyed.
    QObject::connect(
        surface, &QWidget::customContextMenuRequested, menu,
        [menu, origin](const QPoint &position) { menu->popup(origin->mapToGlobal(position)); });
}
