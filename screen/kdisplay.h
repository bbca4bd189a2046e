#pragma once

#include <core/kdisplaybase.h>
#include <machine/stopwatch.h>

#include <QString>
#include <QWidget>

class K2Display;
class KComboBox;
class KLabel;
class KSvgButton;
class KSvgDisplay;
class KXmlItem;
class QLabel;
class QProgressBar;
class QSlider;

// KDisplay: the general value display of the operator screens, one per profile item whose
// "type" names a display kind. By the kind it shows a formatted number or text in a value
// label (with spin buttons beside it for the spin boxes), an LED or picture sequence, a
// progress bar, a slider, a combo box, or only its caption, all laid out from the item's
// attributes. The display is its item's bound display from construction to destruction, so
// that the core object's refresh, the item's own changes and ZelCNC::updateDisplay reach it;
// it pulls its value itself when shown. Editable kinds write an edited value back to the
// target the item names. The item is required and not owned; the inner widgets are children
// of the display. GUI thread only.
class KDisplay : public QWidget, public KDisplayBase
{
    Q_OBJECT

public:
    // How setValue turns a number into text.
    enum FormatKind {
        format_integer = 0,
        format_fixed = 1,
        format_text = 2,
        format_progress = 3,
        format_slider = 4,
        format_list = 5,
        format_static = 6,
    };

    KDisplay(QWidget *parent, KXmlItem *item);
    // The item's show type as the screens read it: the profile model gives "label" the
    // slider's number and "combo-numpad" that of a stretch, which the type text tells apart.
    static int displayKind(const KXmlItem *item);
    // Clears the item's bound display while it is still this one: no value reaches a
    // destroyed display.
    ~KDisplay() override;

    // KDisplayBase.
    bool IsVisible() override;
    // Stores the limits and the flag; nothing in the display reads them.
    void setRange(double minimum, double maximum, bool flag) override;
    // Shows `x` unless it changed by less than the deviation (a change to 0 always shows) or,
    // for the text kinds, the last update is younger than the core object's display response
    // period; `forced` passes both tests. A value offered twice in a row has come to rest and
    // is shown whatever the deviation: a display never stays on a value its source left.
    void setValue(double x, bool forced) override;
    // Re-applies the item's attributes while the display is shown.
    void updateView() override;
    // The display text; the value label shows it when the display is visible.
    void setKText(QString text) override;
    void setText(QString text) { setKText(text); }
    QString ktext() override;

    // Pulls the value from the source the item's name gives; true when a source was found.
    bool updateValue();
    bool showInitialValue();
    void selfUpdate();
    // The construction defaults again.
    void init();
    // The version texts of the items "display-zelcnc-version" and "display-zelcnc-version-n".
    void checkStaticDisplay(QString name);

    // The attribute parsers of the display (kdisplay_attributes.cpp).
    void parseDisplayAttributes(QLabel *label, KXmlItem *item);
    void parseSliderAttributes(KXmlItem *item);
    void barParseAttributes(QProgressBar *bar, KXmlItem *item);
    void parseOrientation(KXmlItem *item);
    void parseLedDisplay(KXmlItem *item);

    // The slider's target: 0 none, else the G-variable sliderGVariable.
    int sliderTarget = 0;
    int sliderGVariable = 0;
    KSvgButton *leftButton = nullptr;
    KSvgButton *rightButton = nullptr;
    QString displayText;
    // Restarted by every setValue except one the throttle drops; its clock may be replaced.
    Stopwatch updateTimer;
    // The value the last setValue call offered, shown or not.
    double offeredValue = -999999.0;
    int formatKind = format_integer;
    QLabel *caption = nullptr;
    KLabel *valueLabel = nullptr;
    KSvgDisplay *imageDisplay = nullptr;
    QProgressBar *progressBar = nullptr;
    QSlider *slider = nullptr;
    KComboBox *comboBox = nullptr;

signals:
    // An edit changed the value.
    void signalValueChanged();

public slots:
    // The slider moved to `v`.
    void valueChanged(int v);
    // An edited text from the value label.
    void validateData(QString data);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The number composed through the item's format, prefix and suffix.
    void composeText(double x);
    // The caption and the inner widget in one row or column.
    void boxLayout();
    // The option list of a format that names no number.
    void parseOptionFormat(const QString &format);
    // Replaces the display's layout by `layout` (the inner widgets stay children).
    void replaceLayout(class QLayout *layout);
    void buildProgressBar();
};
