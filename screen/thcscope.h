#pragma once

#include <screen/zelitemswidget.h>

#include <QList>

class KSvgButton;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class ZelScope;

// THCScope: the tuning panel of the torch height control. A board scope fills the panel and
// plots the height-control reference, the arc-voltage sensor and a third signal; a column of
// editors lies over its right edge: the plot's Y range, an offset of the third trace and the
// height-control parameters, written at once to the core object, the profile and the
// controller. While shown, the scope logs to a "thc-log" file. A 30 x 30 button in the lower
// left corner hides and shows the editors. Owns its children. GUI thread.
class THCScope : public ZelItemsWidget
{
    Q_OBJECT

public:
    // Built from the item (null: the default sources, no offsets, not hidden).
    THCScope(QWidget *parent, KXmlItem *item);

    ZelScope *scope = nullptr;
    KSvgButton *allButton = nullptr;
    QSpinBox *minimum = nullptr;
    QSpinBox *maximum = nullptr;
    QSpinBox *controlOffset = nullptr;
    QSpinBox *proportional = nullptr;
    QSpinBox *integral = nullptr;
    QSpinBox *kerfVoltage = nullptr;
    QSpinBox *slow = nullptr;
    // Seconds.
    QDoubleSpinBox *delay = nullptr;
    QList<QLabel *> labels;

public slots:
    // Shows the eight editors and five labels when the minimum editor is hidden, else hides
    // them; the all button stays.
    void toggleAll();
    // The scope's Y range becomes minimum .. maximum.
    void setRange(int);
    // The scope's offset of trace 2.
    void setCtlOffset(int value);
    // Applies the five height-control parameters.
    void updateTHC();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> editors() const;
};
