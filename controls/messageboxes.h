#pragma once

class QString;
class QWidget;

// The program's modal message boxes: a warning box titled "Warning" and an error box titled
// "Error", each with its icon and a single "OK" button; a confirmation with "Yes" and "No".
// Every text is shown as plain text: markup in it is not rendered.
void showWarningBox(QWidget *parent, const QString &text);
void showErrorBox(QWidget *parent, const QString &text);
bool askYesNo(QWidget *parent, const QString &text);
