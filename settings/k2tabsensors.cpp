#include <settings/k2tabsensors.h>
#include <settings/settingsshared.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpinBox>

namespace
{

// The row labels in the order of the core object's sensor list; the servo-ready rows join an
// axis prefix to the translated "Servo driver ready".
const char *const SensorLabels[K2TabSensors::Sensors] = {
    QT_TRANSLATE_NOOP("K2TabSensors", "Emergency Button"),
    QT_TRANSLATE_NOOP("K2TabSensors", "Collision Sensor"),
    QT_TRANSLATE_NOOP("K2TabSensors", "Collision(2) Sensor"),
    "X:", "X2:", "Y:", "Y2:", "Z:", "A:", "B:", "C:",
    QT_TRANSLATE_NOOP("K2TabSensors", "Air Pressure"),
    QT_TRANSLATE_NOOP("K2TabSensors", "Gas Pressure"),
    QT_TRANSLATE_NOOP("K2TabSensors", "Oxygen Pressure"),
    QT_TRANSLATE_NOOP("K2TabSensors", "Coolant"),
    QT_TRANSLATE_NOOP("K2TabSensors", "Safety Switch"),
    QT_TRANSLATE_NOOP("K2TabSensors", "Motor Short Circuit"),
    QT_TRANSLATE_NOOP("K2TabSensors", "Spindle Driver Ready"),
    QT_TRANSLATE_NOOP("K2TabSensors", "Servo driver(s) Alarm"),
};
constexpr int FirstServoReadyRow = 3;
constexpr int LastServoReadyRow = 10;
constexpr int ServoAlarmRow = 18;
constexpr int MaxInput = 159;

ZelCNC *sensorsCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

} // namespace

K2TabSensors::K2TabSensors(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    page = new NWidget;
    scrollArea->setWidget(page);
}

void K2TabSensors::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    scrollArea->setFixedSize(event->size());
}

void K2TabSensors::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    // Later shows keep what the operator typed and did not accept.
    if (built)
        return;
    built = true;
    build();
    init();
    checkEnabled();
}

void K2TabSensors::build()
{
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid, 1);
    outer->addStretch(1);

    QFont bold = font();
    bold.setWeight(75);
    const auto header = [&](const QString &text, int column, Qt::Alignment cell, bool wrap) {
        auto *label = new SLabel(text, page);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(wrap);
        grid->addWidget(label, 0, column, cell);
    };
    header(tr("Sensor name"), 0, Qt::AlignRight | Qt::AlignVCenter, false);
    header(tr("Input Number"), 2, Qt::AlignRight | Qt::AlignVCenter, false);
    header(tr("Sensor type"), 3, Qt::AlignCenter, true);
    header(tr("Soft PLC Handler"), 4, Qt::AlignCenter, true);

    const Qt::Alignment cell = Qt::AlignRight | Qt::AlignVCenter;
    const QStringList levels{tr("Normally opened"), tr("Normally closed")};
    for (int k = 0; k < Sensors; ++k) {
        const int row = k + 1;
        const QString text = k >= FirstServoReadyRow && k <= LastServoReadyRow
                                 ? QLatin1String(SensorLabels[k]) + tr("Servo driver ready")
                                 : tr(SensorLabels[k]);
        label[k] = new SLabel(text, page);
        label[k]->setAlignment(cell);
        grid->addWidget(label[k], row, 0, cell);
        enabled[k] = new QCheckBox(page);
        grid->addWidget(enabled[k], row, 1, cell);
        input[k] = new QSpinBox(page);
        input[k]->setRange(0, MaxInput);
        input[k]->setFixedWidth(100);
        grid->addWidget(input[k], row, 2, cell);
        level[k] = new KomboBox(page);
        level[k]->addItems(levels);
        level[k]->setFixedWidth(200);
        grid->addWidget(level[k], row, 3, cell);
        handler[k] = new QLineEdit(page);
        handler[k]->setFixedWidth(200);
        grid->addWidget(handler[k], row, 4, cell);
        connect(enabled[k], &QCheckBox::stateChanged, this, &K2TabSensors::checkEnabled);
    }
    grid->addWidget(new SLabel(QStringLiteral("Homing"), page), ServoAlarmRow + 1, 5, cell);
    homing = new QCheckBox(page);
    grid->addWidget(homing, ServoAlarmRow + 1, 6, cell);
    grid->setRowStretch(Sensors + 1, 1);
    grid->setColumnStretch(4, 1);
}

void K2TabSensors::init()
{
    ZelCNC *cnc = sensorsCore();
    if (!cnc || !built)
        return;
    const int count = qMin(int(cnc->sensorItemNames.size()), int(Sensors));
    for (int k = 0; k < count; ++k) {
        const QString &name = cnc->sensorItemNames.at(k);
        if (KXmlItem *item = cnc->getItem(name)) {
            enabled[k]->setChecked(item->attribute(QStringLiteral("enabled")) != QLatin1String("no"));
            level[k]->setCurrentIndex(
                item->attribute(QStringLiteral("inversion")) == QLatin1String("yes") ? 1 : 0);
            // A sensor wired to anything but an input keeps the spin box's number; accept
            // rewrites it as an input sensor.
            if (item->attribute(QStringLiteral("address")) == QLatin1String("inputs")) {
                bool ok = false;
                const int number =
                    cnc->attributeNumberToInt(item->attribute(QStringLiteral("number")), &ok);
                if (ok)
                    input[k]->setValue(number);
            }
            handler[k]->setText(item->attribute(QStringLiteral("handler")));
            if (name.contains(QLatin1String("sensor-servo-alarm"))) {
                const bool on = item->attribute(QStringLiteral("homing")) == QLatin1String("1");
                if (homing)
                    homing->setChecked(on);
                cnc->servo_alarm_homing = on ? 1 : 0;
            }
        } else {
            enabled[k]->setChecked(false);
            level[k]->setCurrentIndex(0);
        }
        cnc->setGVariable(EnableVariable + k, enabled[k]->isChecked() ? 1 : 0);
    }
}

void K2TabSensors::checkEnabled()
{
    if (!built)
        return;
    ZelCNC *cnc = sensorsCore();
    for (int k = 0; k < Sensors; ++k) {
        const bool on = enabled[k]->isChecked();
        level[k]->setEnabled(on);
        input[k]->setEnabled(on);
        if (cnc)
            cnc->setGVariable(EnableVariable + k, on ? 1 : 0);
    }
}

void K2TabSensors::accept()
{
    ZelCNC *cnc = sensorsCore();
    if (!cnc || !built || !isVisible())
        return;
    const int count = qMin(int(cnc->sensorItemNames.size()), int(Sensors));
    for (int k = 0; k < count; ++k) {
        const QString name = cnc->sensorItemNames.at(k);
        KXmlItem *item = cnc->getItem(name);
        if (!item)
            item = cnc->addItem(name, QStringLiteral("0"), QStringLiteral("gitem"));
        // An item that can be neither found nor made leaves the rest and the board's table as
        // they were: a half-sent table could drop the emergency stop.
        if (!item)
            return;
        const bool on = enabled[k]->isChecked();
        const bool closed = level[k]->currentIndex() != 0;
        const int number = input[k]->value();
        item->setAttribute(QStringLiteral("inversion"), yesNo(closed));
        item->setAttribute(QStringLiteral("number"), number);
        item->setAttribute(QStringLiteral("address"), QStringLiteral("inputs"));
        item->setAttribute(QStringLiteral("type"), QStringLiteral("info"));
        const QString handlerName = handler[k]->text().simplified();
        if (k < int(std::size(cnc->sensor_handlers)))
            cnc->sensor_handlers[k] = handlerName;
        item->setAttribute(QStringLiteral("handler"), handlerName);
        item->setAttribute(QStringLiteral("enabled"), yesNo(on));
        item->Number = number;
        item->Inversion = closed;
        if (name.contains(QLatin1String("sensor-servo-alarm")) && homing) {
            const int flag = homing->isChecked() ? 1 : 0;
            item->setAttribute(QStringLiteral("homing"), flag);
            cnc->servo_alarm_homing = flag;
        }
        if (KXmlItem *copy = cnc->xitem(name)) {
            copy->setAttribute(QStringLiteral("enabled"), yesNo(on));
            copy->Number = number;
            copy->Inversion = closed;
        }
        if (name.contains(QLatin1String("emergency-stop"))) {
            const QString text = QString::number(number) + (closed ? QStringLiteral(";1")
                                                                   : QStringLiteral(";0"));
            if (KXmlItem *event =
                    cnc->addItem(QStringLiteral("event-manager-emergency-stop"), text))
                event->setAttribute(QStringLiteral("enabled"), yesNo(on));
            if (on)
                cnc->parseSensorEmergency(number, level[k]->currentIndex());
            else
                cnc->parseSensorEmergency(-1, -1);
        }
        cnc->setGVariable(EnableVariable + k, on ? 1 : 0);
    }
    cnc->sendPLCEvents(0);
}
