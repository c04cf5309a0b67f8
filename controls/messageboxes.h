#pragma once

#include <chrono>

class QString;
class QWidget;

// The program's modal message boxes: a warning box titled "Warning" and an error box titled
// "Error", each with its icon and a single "OK" button; a confirmation with "Yes" and "No".
// Every text is shown as plain text: markup in it is not rendered. Once the program has been
// asked to stop, no box opens: nobody must be waited for any more (askYesNo then answers No).
void showWarningBox(QWidget *parent, const QString &text);
void showErrorBox(QWidget *parent, const QString &text);
// An error box raised by the unattended board: it closes itself as if OK had been pressed when
// nobody has answered it after closeAfter, so that the board never waits on a person for long.
void showErrorBoxClosingAfter(QWidget *parent, const QString &text,
                              std::chrono::milliseconds closeAfter);
bool askYesNo(QWidget *parent, const QString &text);
