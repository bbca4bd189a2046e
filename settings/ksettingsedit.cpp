#include <settings/ksettingsedit.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/interface_state_t.h>
#include <machine/zelcnc.h>
#include <screen/kqwertywidget.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace
{

constexpr int PopupWidth = 500;
constexpr int PopupHeight = 300;
constexpr int PadWidth = 310;
constexpr int PadHeight = 440;
constexpr int PadKeySize = 70;

QFont valueFont()
{
    QFont font(QStringLiteral("Arial"), 11);
    font.setBold(true);
    return font;
}

// A number read from an attribute: 0 when empty or not a number.
double attributeNumber(const KXmlItem *item, const char *name)
{
    bool ok = false;
    const double value = item->attribute(QLatin1String(name)).toDouble(&ok);
    return ok ? value : 0.0;
}

void logKind(int where, int kind)
{
    qDebug().noquote() << QStringLiteral("(%1)UnknownInputType:").arg(where) << kind;
}

// The kinds the popup knows, with an editor or deliberately without one.
bool knownKind(int kind)
{
    switch (kind) {
    case KXmlItem::cfg_spinbox:
    case KXmlItem::cfg_doublespinbox:
    case KXmlItem::cfg_radiobutton:
    case KXmlItem::cfg_string:
    case KXmlItem::cfg_listbox:
    case KXmlItem::cfg_checkbox:
    case KXmlItem::cfg_slider:
    case KXmlItem::cfg_readonly:
    case KXmlItem::cfg_label:
    case KXmlItem::cfg_numpad:
    case KXmlItem::cfg_combonumpad:
        return true;
    default:
        return false;
    }
}

} // namespace

KSettingsEdit::KSettingsEdit(QWidget *parent, KXmlItem *item) : KWidget(parent, true), item(item)
{
    setCentring(true);
    // As the profile asks: the blank cursor while the cursor-hidden flag is clear.
    if (gp.cursorMode == 0)
        setCursor(Qt::BlankCursor);
    setFixedSize(PopupWidth, PopupHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    const int buttonW = core ? core->button_size_x : 80;
    const int buttonH = core ? core->button_size_y : 80;
    grid = new QGridLayout(this);
    okButton = new KSvgButton(this, QStringLiteral("_ok"), qMin(buttonW, buttonH));
    cancelButton = new KSvgButton(this, QStringLiteral("_cancel"), qMin(buttonW, buttonH));
    plusButton = new KSvgButton(this, QStringLiteral("_plus"), qMin(buttonW, buttonH));
    plusButton->addAutoRepeat();
    minusButton = new KSvgButton(this, QStringLiteral("_minus"), qMin(buttonW, buttonH));
    minusButton->addAutoRepeat();
    for (KSvgButton *button : {okButton, cancelButton, plusButton, minusButton})
        button->setFixedSize(buttonW, buttonH);
    caption = new SLabel(this);
    caption->setText(item ? item->message() : QString());
    caption->setFont(valueFont());
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const int kind = item ? item->InputType : KXmlItem::cfg_none;
    switch (kind) {
    case KXmlItem::cfg_spinbox: {
        spin = new QSpinBox(this);
        grid->addWidget(caption, 0, 0, 2, 2);
        grid->addWidget(spin, 0, 2, 2, 2);
        if (iround(item->Step) != 0)
            spin->setSingleStep(iround(item->Step));
        spin->setRange(iround(item->Minimum), iround(item->Maximum));
        spin->setSuffix(item->Suffix);
        spin->setValue(iround(item->Value));
        connect(plusButton, &QAbstractButton::pressed, spin, &QSpinBox::stepUp);
        connect(minusButton, &QAbstractButton::pressed, spin, &QSpinBox::stepDown);
        break;
    }
    case KXmlItem::cfg_doublespinbox:
        doubleSpin = new QDoubleSpinBox(this);
        grid->addWidget(caption, 0, 0, 2, 2);
        grid->addWidget(doubleSpin, 0, 2, 2, 2);
        doubleSpin->setRange(item->Minimum, item->Maximum);
        doubleSpin->setSingleStep(item->Step);
        doubleSpin->setSuffix(item->Suffix);
        doubleSpin->setValue(item->Value);
        connect(plusButton, &QAbstractButton::pressed, doubleSpin, &QDoubleSpinBox::stepUp);
        connect(minusButton, &QAbstractButton::pressed, doubleSpin, &QDoubleSpinBox::stepDown);
        break;
    case KXmlItem::cfg_radiobutton: {
        radioGroup = new QButtonGroup(this);
        radioGroup->setExclusive(true);
        auto *box = new QVBoxLayout;
        for (int i = 0; i < item->List.size(); ++i) {
            auto *radio = new QRadioButton(item->List.at(i), this);
            radioGroup->addButton(radio, i + 1);
            box->addWidget(radio);
        }
        grid->addWidget(caption, 0, 0, 2, 2);
        if (!item->List.isEmpty())
            grid->addLayout(box, 0, 2, 2, 2);
        else
            delete box;
        const int id =
            (item->Step > 0.01 ? iround(item->Value / item->Step) : iround(item->Value)) + 1;
        if (QAbstractButton *chosen = radioGroup->button(id))
            chosen->setChecked(true);
        else if (QAbstractButton *first = radioGroup->button(1))
            first->setChecked(true);
        connect(plusButton, &QAbstractButton::pressed, this, &KSettingsEdit::stepUp);
        connect(minusButton, &QAbstractButton::pressed, this, &KSettingsEdit::stepDown);
        break;
    }
    case KXmlItem::cfg_string:
    case KXmlItem::cfg_listbox:
    case KXmlItem::cfg_checkbox:
        // Edited elsewhere: no editor, the caption not placed.
        caption->hide();
        break;
    case KXmlItem::cfg_slider:
        initSlider(grid);
        break;
    case KXmlItem::cfg_readonly:
    case KXmlItem::cfg_label:
        valueLabel = new SLabel(this);
        valueLabel->setFont(valueFont());
        valueLabel->setText(item->Prefix + QString::number(iround(item->Value)) + item->Suffix);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        valueLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(caption, 0, 0, 2, 2);
        grid->addWidget(valueLabel, 0, 2, 2, 2);
        break;
    case KXmlItem::cfg_numpad:
    case KXmlItem::cfg_combonumpad:
        initNumPad(grid);
        break;
    default:
        caption->hide();
        logKind(1, kind);
    }

    grid->setColumnMinimumWidth(3, 10);
    grid->addWidget(plusButton, 0, 4);
    grid->addWidget(minusButton, 1, 4);
    grid->addWidget(cancelButton, 6, 3);
    grid->addWidget(okButton, 6, 4);
    for (int c = 0; c <= 3; ++c)
        grid->setColumnStretch(c, 1);
    for (int r = 0; r <= 5; ++r)
        grid->setRowStretch(r, 1);
    connect(okButton, &QAbstractButton::released, this, &KSettingsEdit::accept);
    connect(cancelButton, &QAbstractButton::released, this, &KSettingsEdit::reject);
}

KSettingsEdit::~KSettingsEdit() = default;

bool KSettingsEdit::wholeSliderStep() const
{
    return iround(m_sliderStep) != 0;
}

QString KSettingsEdit::sliderNumber(int position) const
{
    if (wholeSliderStep())
        return QString::number(position);
    return QString::number(position * m_sliderStep, 'g', 6);
}

void KSettingsEdit::showSliderValue(int position)
{
    valueLabel->setText(item->Prefix + sliderNumber(position) + item->Suffix);
}

void KSettingsEdit::initSlider(QGridLayout *layout)
{
    slider = new QSlider(Qt::Horizontal, this);
    slider->setTracking(true);
    slider->setTickPosition(QSlider::TicksBothSides);
    valueLabel = new SLabel(this);
    valueLabel->setFont(valueFont());
    caption->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    valueLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(caption, 0, 0, 1, 2);
    layout->addWidget(valueLabel, 0, 2, 1, 2);
    layout->addWidget(slider, 1, 0, 1, 4);

    const double minimum = attributeNumber(item, "min");
    const double maximum = attributeNumber(item, "max");
    // A step that is empty, not a number or 0 would make the range a division by zero: the
    // slider then moves in whole units.
    m_sliderStep = attributeNumber(item, "step");
    if (m_sliderStep == 0)
        m_sliderStep = 1;
    if (wholeSliderStep()) {
        slider->setTickInterval(10 * iround(m_sliderStep));
        slider->setRange(iround(minimum), iround(maximum));
        slider->setSingleStep(iround(m_sliderStep));
        slider->setValue(iround(item->Value));
    } else {
        slider->setRange(iround(minimum / m_sliderStep), iround(maximum / m_sliderStep));
        slider->setSingleStep(1);
        slider->setValue(iround(item->Value / m_sliderStep));
        slider->setTickInterval(10);
    }
    showSliderValue(slider->value());
    connect(plusButton, &QAbstractButton::pressed, this, &KSettingsEdit::stepUp);
    connect(minusButton, &QAbstractButton::pressed, this, &KSettingsEdit::stepDown);
    connect(slider, &QSlider::valueChanged, this, &KSettingsEdit::changeValue);
}

void KSettingsEdit::initNumPad(QGridLayout *layout)
{
    setFixedSize(PadWidth, PadHeight);
    QString text = item->message();
    if (!item->Suffix.isEmpty())
        text += QStringLiteral(", ") + item->Suffix;
    text += QStringLiteral("   {") + item->attribute(QStringLiteral("min")) +
            QStringLiteral("...") + item->attribute(QStringLiteral("max")) + QLatin1Char('}');
    caption->setText(text);
    const double step = attributeNumber(item, "step");
    const QString start = iround(step) != 0 ? QString::number(iround(item->Value))
                                            : QString::number(item->Value, 'g', 6);
    keypad = new KQwertyWidget(this, &start, 1, PadKeySize);
    keypad->removeOK();
    okButton->setFixedSize(PadKeySize, PadKeySize);
    cancelButton->setFixedSize(PadKeySize, PadKeySize);
    layout->addWidget(caption, 0, 0, 1, 5);
    layout->addWidget(keypad, 1, 0, 2, 5);
    plusButton->hide();
    minusButton->hide();
    connect(keypad, &KQwertyWidget::returnPressed, this, &KSettingsEdit::accept);
    connect(keypad, &KQwertyWidget::escapePressed, this, &KSettingsEdit::reject);
}

void KSettingsEdit::stepUp()
{
    const int kind = item ? item->InputType : KXmlItem::cfg_none;
    switch (kind) {
    case KXmlItem::cfg_radiobutton:
        changeValue(radioGroup->checkedId() - 2);
        break;
    case KXmlItem::cfg_slider:
        changeValue(slider->value() + slider->singleStep());
        break;
    default:
        if (!knownKind(kind))
            logKind(4, kind);
    }
}

void KSettingsEdit::stepDown()
{
    const int kind = item ? item->InputType : KXmlItem::cfg_none;
    switch (kind) {
    case KXmlItem::cfg_radiobutton:
        changeValue(radioGroup->checkedId());
        break;
    case KXmlItem::cfg_slider:
        changeValue(slider->value() - slider->singleStep());
        break;
    default:
        if (!knownKind(kind))
            logKind(5, kind);
    }
}

void KSettingsEdit::changeValue(int v)
{
    const int kind = item ? item->InputType : KXmlItem::cfg_none;
    switch (kind) {
    case KXmlItem::cfg_radiobutton: {
        const int i = qMax(v, 0);
        const int count = radioGroup->buttons().size();
        QAbstractButton *chosen = radioGroup->button(i < count ? i + 1 : count);
        if (!chosen)
            chosen = radioGroup->button(1);
        if (chosen)
            chosen->setChecked(true);
        break;
    }
    case KXmlItem::cfg_slider: {
        const int s = qMax(slider->singleStep(), 1);
        v = v >= 0 ? v + s / 2 : v - s / 2;
        v = v / s * s;
        slider->setValue(v);
        showSliderValue(slider->value());
        break;
    }
    default:
        // The keypad has no option or position to change.
        if (!knownKind(kind) || kind == KXmlItem::cfg_numpad || kind == KXmlItem::cfg_combonumpad)
            logKind(3, kind);
    }
}

void KSettingsEdit::accept()
{
    const int kind = item ? item->InputType : KXmlItem::cfg_none;
    switch (kind) {
    case KXmlItem::cfg_spinbox:
        item->setValue(spin->value());
        break;
    case KXmlItem::cfg_doublespinbox:
        item->setValue(doubleSpin->value());
        break;
    case KXmlItem::cfg_radiobutton: {
        const int i = qMax(radioGroup->checkedId() - 1, 0);
        item->setValue(item->Step > 0 ? std::trunc(i * item->Step) : i);
        break;
    }
    case KXmlItem::cfg_slider:
        item->setValue(wholeSliderStep() ? slider->value() : slider->value() * m_sliderStep);
        break;
    case KXmlItem::cfg_numpad:
    case KXmlItem::cfg_combonumpad: {
        bool ok = false;
        const double typed = keypad->inputLine()->text().toDouble(&ok);
        if (ok)
            item->setValue(typed);
        break;
    }
    default:
        // The kinds with no editor keep their value.
        if (!knownKind(kind))
            logKind(2, kind);
    }
    emit zelaccept();
    KWidget::reject();
    setResult(1);
}

void KSettingsEdit::reject()
{
    emit zelreject();
    KWidget::reject();
}
