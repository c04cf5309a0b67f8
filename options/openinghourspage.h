#pragma once

#include "options/optionspage.h"

#include <memory>

// The page "Radno vreme" (cxTabSheet4): whether the screen goes dark outside the opening hours,
// the hours of each day of the week, and the commands run as the screen goes dark and as it
// wakes (for a TV switched over HDMI-CEC, say).
class OpeningHoursPage : public OptionsPage
{
    Q_OBJECT

public:
    explicit OpeningHoursPage(QWidget *parent = nullptr);
    ~OpeningHoursPage() override;

    void load(const BoardSettings &settings) override;
    void store(BoardSettings &settings) const override;

private:
    struct Ui;
    const std::unique_ptr<Ui> m_ui;
};
