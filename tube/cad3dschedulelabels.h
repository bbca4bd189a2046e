#pragma once

#include <QString>

class KCutchartView;
class KSvgButton;
class QLabel;
class ZelItemsWidget;

// CAD3DScheduleLabels: the labels the profile picker's size panels share: captions and value
// labels in "Titillium Web" bold 16 px, the four cut chart rows (cut height, cut speed,
// cut-chart thickness, current) at their places, and the select button. The labels are Qt
// children of the panel. GUI thread.
class CAD3DScheduleLabels
{
public:
    // A caption (transparent, "##f-label") placed on `panel`; `right` aligns it right.
    static QLabel *caption(ZelItemsWidget *panel, const QString &text, int x, int y,
                           int width = 180, int height = 20, bool right = false);
    // A value label, 100 x 24 ("##b-display" painted, "##f-display"), placed on `panel`.
    static QLabel *value(ZelItemsWidget *panel, int x, int y);
    // The select button ("ucad/schedule-select") at 585, 350, 100 x 35.
    static KSvgButton *selectButton(ZelItemsWidget *panel);

    // The cut height, cut speed, cut-chart thickness and current rows made on `panel`.
    void build(ZelItemsWidget *panel);
    // The cut speed, cut height and current of the thickness `name` asked of `view` and shown:
    // the height with `heightDigits` significant digits, the speed rounded to a whole number,
    // the name and the current. Without a view nothing is asked or shown and false comes back;
    // `speed` and `height` then stay 0.
    bool show(KCutchartView *view, const QString &name, int heightDigits, double &speed,
              double &height);
    // The cut chart data of a section's wall `wall` as the table gives it (multiplied by 25.4
    // on a machine in inches): its cut-chart thickness name kept in `name` and in the settings
    // field `setting`, then shown through `view` as `show` does, with the debug line `tag` (none
    // for null), the thickness, the speed and the height. The thickness in millimetres.
    double lookUp(KCutchartView *view, double wall, int heightDigits, QString &name,
                  QString &setting, const char *tag);

    QLabel *height = nullptr;
    QLabel *speed = nullptr;
    QLabel *thickness = nullptr;
    QLabel *current = nullptr;
};
