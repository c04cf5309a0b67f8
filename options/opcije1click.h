#pragma once

struct BoardAccess;
class QWidget;

// The board's menu item "Opcije": stops the idle-cursor, page and reload timers, runs the options
// dialog filled from the settings and, when it is closed with "U redu" and the settings are
// marked as changed, applies them, writes them and places the board window again. The dialog is
// freed and the three timers run again however it ends; an exception from filling or applying
// passes on to the caller after that. The dialog belongs to boardWindow (when given), so that it
// stays above the full-screen board, which keeps its place above a desktop's panels meanwhile.
void Opcije1Click(BoardAccess &board, QWidget *boardWindow);
