#pragma once

#include <screen/nwidget.h>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class QSpinBox;

// KTabDxfPlasma: the technology page of the plasma and gas cutting: the lead-ins of the inner
// ("in") and outer ("ext") contours and the feed. The pen/layer panel reads the lead widgets
// straight from the page when it generates. It has no tool lift. GUI thread.
class KTabDxfPlasma : public NWidget
{
    Q_OBJECT

public:
    explicit KTabDxfPlasma(QWidget *parent = nullptr);

    // The lead modes: 0 "None", 1 "Line", 2 "Arc", 3 "Tangent".
    KomboBox *inModeCombo = nullptr;
    KomboBox *extModeCombo = nullptr;
    // Line lengths 0 to 100, line angles -180 to 180 (degrees), arc radii 0 to 99.
    QSpinBox *inLengthSpin = nullptr;
    QSpinBox *extLengthSpin = nullptr;
    QSpinBox *inAngleSpin = nullptr;
    QSpinBox *extAngleSpin = nullptr;
    QSpinBox *inRadiusSpin = nullptr;
    QSpinBox *extRadiusSpin = nullptr;
    // The lead starts from the middle of the contour's side.
    QCheckBox *inCenterCheck = nullptr;
    QCheckBox *extCenterCheck = nullptr;
    QLineEdit *feedEdit = nullptr;
    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;

protected:
    // Keeps the scroll area at the page's own size.
    void resizeEvent(QResizeEvent *event) override;
};
