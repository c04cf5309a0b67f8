#pragma once

class QMenu;
class QWidget;

// Opens the menu at the pointer whenever a context menu is asked for over the surface (a right
// click, or the menu key). A scroll area, such as a table or its header, tells where in its
// viewport the menu was asked for, and the menu opens there all the same.
void attachContextMenu(QWidget *surface, QMenu *menu);
