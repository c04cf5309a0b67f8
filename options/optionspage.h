#pragma once

#include <QWidget>

struct BoardSettings;

// A page of the options dialog: its own controls for some of the board's settings. load() shows
// the settings in the controls, store() copies the controls' values back. Between the two the
// values live in its controls; a page keeps a setting itself only while the data its control
// shows is still to come (the planner filter, until the planner list arrives).
//
// edited() follows every change of a control's value, also those that load() makes: the dialog
// decides which changes count as the staff's.
class OptionsPage : public QWidget
{
    Q_OBJECT

public:
    virtual void load(const BoardSettings &settings) = 0;
    virtual void store(BoardSettings &settings) const = 0;

Q_SIGNALS:
    void edited();

protected:
    // A white page, like the dialog, known by name.
    explicit OptionsPage(const QString &name, QWidget *parent = nullptr);
};
