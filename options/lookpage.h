#pragma once

#include "options/optionspage.h"

#include <memory>

// The page "Izgled" (cxTabSheet2): the board's background colours, and the name, size and colour
// of its font and of its column headings' font. The font names can be typed as well as chosen
// from the system's fonts.
class LookPage : public OptionsPage
{
    Q_OBJECT

public:
    explicit LookPage(QWidget *parent = nullptr);
    ~LookPage() override;

    void load(const BoardSettings &settings) override;
    // The fonts keep their style and character set: only their name, size and colour change.
    void store(BoardSettings &settings) const override;

private:
    struct Ui;
    const std::unique_ptr<Ui> m_ui;
};
