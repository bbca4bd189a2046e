#pragma once

#include <screen/kwidget.h>

class KQwertyWidget;
class KSvgButton;
class KXmlItem;
class QButtonGroup;
class QDoubleSpinBox;
class QGridLayout;
class QSlider;
class QSpinBox;
class SLabel;

// KSettingsEdit: the modal popup of 500 x 300 pixels in which the operator changes the value of
// one profile item: its caption, an editor chosen by the item's input kind (integer or decimal
// spin box, radio buttons, a slider that snaps to the item's step, a read-only value, or the
// numeric keypad in a popup of 310 x 440), the plus and minus keys, OK and Cancel. OK stores the
// edited value in the item (clamped by it) and emits zelaccept(); Cancel emits zelreject(); in
// both cases the popup then leaves the modal stack and is deleted later, so its owner forgets
// it on either signal. A kind with no editor stores nothing and logs that. The item belongs to
// its document, which outlives the popup. GUI thread.
class KSettingsEdit : public KWidget
{
    Q_OBJECT

public:
    KSettingsEdit(QWidget *parent, KXmlItem *item);
    ~KSettingsEdit() override;

    SLabel *caption = nullptr;
    QGridLayout *grid = nullptr;
    KSvgButton *okButton = nullptr;
    KSvgButton *cancelButton = nullptr;
    KSvgButton *plusButton = nullptr;
    KSvgButton *minusButton = nullptr;
    QButtonGroup *radioGroup = nullptr;
    QDoubleSpinBox *doubleSpin = nullptr;
    QSpinBox *spin = nullptr;
    QSlider *slider = nullptr;
    SLabel *valueLabel = nullptr;
    KQwertyWidget *keypad = nullptr;
    KXmlItem *item = nullptr;
    int columns = 5;
    int rows = 7;

signals:
    void zelaccept();
    void zelreject();

public slots:
    void accept() override;
    void reject() override;
    // The radio kind: option v (0-based, held within the options) selected; the slider kind:
    // position v snapped to the nearest multiple of the single step.
    void changeValue(int v);
    // The radio kind: the previous / next option; the slider kind: one single step up / down.
    void stepUp();
    void stepDown();

private:
    void initSlider(QGridLayout *layout);
    void initNumPad(QGridLayout *layout);
    // The slider's number for position `position`: the position itself for a whole step,
    // position times the step otherwise.
    QString sliderNumber(int position) const;
    void showSliderValue(int position);
    bool wholeSliderStep() const;

    // The slider's step: its "step" attribute, 1 when that is empty, not a number or 0.
    double m_sliderStep = 1;
};
