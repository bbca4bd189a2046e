#include <settings/k2tabaxisplus.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace
{


constexpr int AxisPlusBoldWeight = 75;
// A pulses text that does not read as a number is stored and driven as this.
const QString AxisPlusPulsesReplacement = QStringLiteral("100");
// The profile loader drives an extra axis of this many pulses per unit or fewer with 1, so the
// page drives it so as well: a scale of 0 would divide by 0.
constexpr double AxisPlusSmallestPulses = 0.001;

const char *const AxisPlusItems[K2TabAxisPlus::ExtraAxes] = {
    "cnc-controller-axes-plus0-configuration", "cnc-controller-axes-plus1-configuration"};

SLabel *axisPlusLabel(const QString &text, bool bold)
{
    auto *label = new SLabel(text);
    if (bold) {
        QFont font = label->font();
        font.setWeight(AxisPlusBoldWeight);
        label->setFont(font);
    }
    return label;
}

// All the digits a double holds, so a show followed by accept without an edit stores what was
// loaded.
QString axisPlusPulsesText(double pulses)
{
    return QString::number(pulses, 'g', 15);
}

// The input a hard-limit box stands for (see KSettingsText::boxedNumber).
int axisPlusLimitInput(const QSpinBox *box, int loaded, bool edited)
{
    return T::boxedNumber(loaded, box->value(), box->minimum(), box->maximum(), edited);
}

} // namespace

K2TabAxisPlus::K2TabAxisPlus(QWidget *parent) : SWidget(parent) {}

void K2TabAxisPlus::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (!built) {
        built = true;
        build();
    }
    init();
}

void K2TabAxisPlus::build()
{
    axesGrid = new QGridLayout(this);
    axesGrid->addWidget(axisPlusLabel(tr("Height (H)"), true), 0, 1);
    axesGrid->addWidget(axisPlusLabel(tr("Focus (F)"), true), 0, 2);
    axesGrid->addWidget(axisPlusLabel(tr("AxisPlus Enabled"), true), 1, 0);
    axesGrid->addWidget(axisPlusLabel(tr("Pulses per Unit"), false), 2, 0);
    axesGrid->addWidget(axisPlusLabel(tr("Hard Limit Min"), false), 3, 0);
    axesGrid->addWidget(axisPlusLabel(tr("Hard Limit Max"), false), 4, 0);
    axesGrid->addWidget(axisPlusLabel(tr("Soft Limits"), false), 5, 0);
    for (int a = 0; a < ExtraAxes; ++a) {
        const size_t i = size_t(a);
        enabled[i] = new QCheckBox;
        pulses[i] = new QLineEdit;
        limitMin[i] = new QSpinBox;
        limitMax[i] = new QSpinBox;
        limitMin[i]->setRange(0, LastLimitInput);
        limitMax[i]->setRange(0, LastLimitInput);
        connect(limitMin[i], QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, i] { m_limitEdited[i][0] = true; });
        connect(limitMax[i], QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, i] { m_limitEdited[i][1] = true; });
        softLimits[i] = new SLabel;
        const int column = a + 1;
        axesGrid->addWidget(enabled[i], 1, column);
        axesGrid->addWidget(pulses[i], 2, column);
        axesGrid->addWidget(limitMin[i], 3, column);
        axesGrid->addWidget(limitMax[i], 4, column);
        axesGrid->addWidget(softLimits[i], 5, column);
    }
    // The rows keep their own heights at the top of the page; the room left goes below them.
    axesGrid->setRowStretch(6, 1);
}

void K2TabAxisPlus::init()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !built)
        return;
    for (int a = 0; a < ExtraAxes; ++a) {
        const size_t i = size_t(a);
        const axis_plus_cfg_t &axis = cnc->axes_plus[i];
        enabled[i]->setChecked(axis.plus_enabled);
        pulses[i]->setText(axisPlusPulsesText(axis.plus_pulses_per_unit));
        limitMin[i]->setValue(axis.plus_hlimit_minus);
        limitMax[i]->setValue(axis.plus_hlimit_plus);
        m_loadedLimit[i] = {axis.plus_hlimit_minus, axis.plus_hlimit_plus};
        m_limitEdited[i] = {false, false};
    }
    qDebug() << "AXISPLUS==DIALOG==" << pulses[0]->text() << cnc->axes_plus[0].plus_pulses_per_unit
             << cnc->axes_plus[1].plus_hlimit_minus << cnc->axes_plus[1].plus_hlimit_plus;
    softLimits[1]->setText(QString::asprintf("%1.3f .... %1.3f", cnc->xml_cfg.laser_min_position,
                                             cnc->xml_cfg.laser_max_position));
}

void K2TabAxisPlus::accept()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !built || !isVisible())
        return;
    acceptAxis(*cnc, 1);
    acceptAxis(*cnc, 0);
    cnc->updateLaserCfg();
}

void K2TabAxisPlus::acceptAxis(ZelCNC &cnc, int axis)
{
    const size_t i = size_t(axis);
    axis_plus_cfg_t &record = cnc.axes_plus[i];
    KXmlItem *item = cnc.addItem(QLatin1String(AxisPlusItems[i]), 0.0);
    if (!item) {
        qDebug() << "K2TabAxisPlus: no item" << AxisPlusItems[i] << "to store extra axis" << axis;
        return;
    }
    record.plus_enabled = enabled[i]->isChecked();
    item->setAttribute(QStringLiteral("enabled"), T::yesNo(record.plus_enabled));

    QString text = T::simplified(pulses[i]->text());
    double value = 0;
    if (!T::readReal(text, value)) {
        text = AxisPlusPulsesReplacement;
        value = AxisPlusPulsesReplacement.toDouble();
        pulses[i]->setText(text);
    }
    record.plus_pulses_per_unit = value > AxisPlusSmallestPulses ? value : 1.0;
    item->setAttribute(QStringLiteral("pulses-per-unit"), text);

    // An axis without a limit input must not get input 0 from a box that cannot show "none".
    record.plus_hlimit_minus =
        axisPlusLimitInput(limitMin[i], m_loadedLimit[i][0], m_limitEdited[i][0]);
    record.plus_hlimit_plus =
        axisPlusLimitInput(limitMax[i], m_loadedLimit[i][1], m_limitEdited[i][1]);
    item->setAttribute(QStringLiteral("hlimit-minus"), QString::number(record.plus_hlimit_minus));
    item->setAttribute(QStringLiteral("hlimit-plus"), QString::number(record.plus_hlimit_plus));
}
