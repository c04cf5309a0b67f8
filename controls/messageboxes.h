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
bool askYesNo(QWidget *parent, const QString &text);

// The boxes of the unattended board, outside the staff's dialogs: nobody may be there to answer,
// so a box closes itself as if OK had been pressed when nobody has answered it after closeAfter,
// and only one of them is open at a time: while one is open, the text of another goes to the
// log only (a failure repeated from the open box's own event loop would otherwise pile up boxes
// on a screen nobody watches).
inline constexpr std::chrono::seconds unattendedBoxTimeout { 60 };
void showUnattendedErrorBox(QWidget *parent, const QString &text,
                            std::chrono::milliseconds closeAfter = unattendedBoxTimeout);
void showUnattendedWarningBox(QWidget *parent, const QString &text,
                              std::chrono::milliseconds closeAfter = unattendedBoxTimeout);
