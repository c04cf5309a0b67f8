#pragma once

#include "platform/colour.h"

#include <QWidget>
#include <memory>
#include <optional>

class QColor;

// The colour as the board stores it ($00BBGGRR) of an RGB colour; the alpha is not kept.
Colour colourFromQColor(const QColor &colour);

// A colour chooser of the options dialog, 193 px wide: a drop-down list of the named colours,
// each with a swatch, and a button that opens the colour dialog for any other colour. A colour
// without a name is listed at the end by its colour text ("$005E5959"). Until it gets a colour
// the picker is empty and reads "Izaberite boju...". Its parts are the list "list" and the
// button "dialogButton".
class ColourPicker : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Width = 193;
    static constexpr int Height = 21;

    explicit ColourPicker(QWidget *parent = nullptr);
    ~ColourPicker() override;

    bool isEmpty() const { return !m_colour.has_value(); }
    // clNone while empty.
    Colour colour() const { return m_colour.value_or(clNone); }
    // Shows the colour; colourChanged follows only when the value differs.
    void setColour(Colour colour);

Q_SIGNALS:
    // A new value, chosen in the list, in the colour dialog or set by the program.
    void colourChanged(Colour colour);

private:
    void listChoice(int index);
    void chooseInDialog();
    // The list's entry for the colour, adding or replacing the entry of an unnamed colour.
    int entryFor(Colour colour);

    struct Ui;
    const std::unique_ptr<Ui> m_ui;
    std::optional<Colour> m_colour;
};
