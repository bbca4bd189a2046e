#pragma once

#include <QString>

// KCutchartViewBase: what the core object asks of the work screen's cut chart view. The view
// (a widget of a higher folder) implements it; the core object finds it by cast from the view
// it keeps, which the work screen owns and may delete. GUI thread.
class KCutchartViewBase
{
public:
    virtual ~KCutchartViewBase() = default;

    // Refreshes the selector lists, the mode list and the parameters from the database and the
    // plasma cut chart list.
    virtual void updateRecordEdit() = 0;
    // Saves the edited parameters as a cut chart record.
    virtual void saveRecord() = 0;
    // Whether the selected record is a custom one.
    virtual bool isCustomRecord() = 0;
    // Removes the selected custom record (a mode line holding "CUSTOM") and refreshes.
    virtual void deleteCustomRecord() = 0;
    // The selected mode line: "%03d-%s-%sA-%s" of id, thickness, current and cut speed ("ipm"
    // after the speed in inches), "-CUSTOM" after it for a custom record.
    virtual QString selectedModeLine() const = 0;
};
