#pragma once

#include "options/optionspage.h"

#include <memory>

struct PlannerList;

// The page "Osnovne opcije" (cxTabSheet1): the business database's path, the planners whose jobs
// the board shows, the reload and page intervals, the idle cursor and the second monitor.
//
// The planners come from the business database, which the dialog asks; the page only shows the
// list it is given, and says that it is loading until then. A change of the idle cursor's check
// box enables or disables the seconds after it, also while the page is being filled. The second
// monitor's check box can be used when the system had more than one monitor as the page was
// made, or when the setting is on (so that a choice of a monitor gone for good can be turned off);
// otherwise it still shows the setting.
class BasicOptionsPage : public OptionsPage
{
    Q_OBJECT

public:
    explicit BasicOptionsPage(QWidget *parent = nullptr);
    ~BasicOptionsPage() override;

    void load(const BoardSettings &settings) override;
    // The planner filter is taken from the list only when the list was read completely;
    // otherwise it stays as it was.
    void store(BoardSettings &settings) const override;

    // Lists the planners, those of the filter given to load() checked; listing them is no edit.
    // When the planners could not all be read (no connection, a failing query or row), the
    // planners read so far are listed but cannot be changed, and the list says that it could not
    // be read.
    void showPlanners(const PlannerList &list);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cbHideMousePropertiesChange();
    // The start of an edit in ebBaza counts as an edit, even when the text ends as it was.
    void ebBazaEditing();
    QString CheckedPlannerIds() const;

    struct Ui;
    const std::unique_ptr<Ui> m_ui;
    // The planner filter as loaded, for the list that comes later.
    QString m_activePlanners;
    // Every planner was read: only then does the list stand for the planner filter.
    bool m_plannerListComplete = false;
};
