#pragma once

class QMenu;
class QWidget;

// Opens the menu at the pointer whenever the surface is right-clicked. A scroll area, such as a
// table or its header, tells where in its viewport it was clicked, and the menu opens there all
// the same.
void attachContextMenu(QWidget *surface, QMenu *menu);
