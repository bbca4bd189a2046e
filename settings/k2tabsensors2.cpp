#include <settings/k2tabsensors2.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kframe.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

constexpr int Sensors2MaxInput = 160;
// A stored input above this is not loaded back into its row.
constexpr int MaxLoadedInput = 159;
constexpr int MaxOutput = 15;
constexpr int Handlers = 8;
constexpr int TriggerFields = 5;
const char OldTriggerItem[] = "event-manager-watching";
const char FilterItem[] = "cnc-variable-0xd2";
constexpr int StyledPanelRaised = 38;

ZelCNC *triggersCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

QString sensors2TriggerItem(int number)
{
    return QString::asprintf("event-manager-watching-%d", number);
}

QString timerItem(int variable)
{
    return QString::asprintf("cnc-gvariable-%d", variable);
}

KFrame *panel(QWidget *parent)
{
    auto *frame = new KFrame(parent);
    frame->setFrameStyle(StyledPanelRaised);
    frame->setLineWidth(2);
    return frame;
}

SLabel *sensors2BoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new SLabel(text, parent);
    QFont bold = label->font();
    bold.setWeight(75);
    label->setFont(bold);
    return label;
}

QSpinBox *sensors2SpinBox(int minimum, int maximum, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    return box;
}

} // namespace

K2TabSensors2::K2TabSensors2(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    page = new NWidget;
    scrollArea->setWidget(page);
}

void K2TabSensors2::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    scrollArea->setFixedSize(event->size());
}

void K2TabSensors2::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (!built) {
        built = true;
        build();
    }
    init();
    checkEnabled();
}

void K2TabSensors2::build()
{
    auto *layout = new QVBoxLayout(page);
    const Qt::Alignment cell = Qt::AlignRight | Qt::AlignVCenter;

    KFrame *triggers = panel(page);
    auto *grid = new QGridLayout(triggers);
    grid->addWidget(sensors2BoldLabel(tr("Triggers"), triggers), 0, 4, 1, 5,
                    Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(new SLabel(tr("Input#"), triggers), 1, 6, Qt::AlignCenter);
    grid->addWidget(new SLabel(tr("Trigger"), triggers), 1, 7, Qt::AlignCenter);
    grid->addWidget(new SLabel(tr("Output#"), triggers), 1, 8, Qt::AlignCenter);
    grid->addWidget(new SLabel(tr("Slot"), triggers), 1, 9, Qt::AlignCenter);
    QStringList outputs;
    for (int out = 0; out <= MaxOutput; ++out)
        outputs << QString::asprintf("Out %d", out);
    outputs << QStringLiteral("Not connected");
    QStringList slotNames{QStringLiteral("Stop Program")};
    for (int h = 1; h <= Handlers; ++h)
        slotNames << QString::asprintf("TRIG%02d", h);
    for (int k = 0; k < Triggers; ++k) {
        const int row = k + 2;
        auto *number = new SLabel(QString::asprintf("#%d", k + 1), triggers);
        number->setFixedWidth(60);
        number->setAlignment(cell);
        grid->addWidget(number, row, 4, cell);
        triggerEnabled[k] = new QCheckBox(triggers);
        grid->addWidget(triggerEnabled[k], row, 5, cell);
        triggerInput[k] = sensors2SpinBox(0, Sensors2MaxInput, triggers);
        triggerInput[k]->setFixedWidth(80);
        grid->addWidget(triggerInput[k], row, 6, cell);
        triggerEdge[k] = new KomboBox(triggers);
        triggerEdge[k]->addItems({tr("Rising Edge"), tr("Falling Edge")});
        triggerEdge[k]->setFixedWidth(150);
        grid->addWidget(triggerEdge[k], row, 7, cell);
        triggerOutput[k] = new KomboBox(triggers);
        triggerOutput[k]->addItems(outputs);
        grid->addWidget(triggerOutput[k], row, 8, cell);
        triggerSlot[k] = new KomboBox(triggers);
        triggerSlot[k]->addItems(slotNames);
        triggerSlot[k]->setFixedWidth(150);
        grid->addWidget(triggerSlot[k], row, 9, cell);
        connect(triggerEnabled[k], &QCheckBox::stateChanged, this, &K2TabSensors2::checkEnabled);
    }
    grid->addWidget(new SLabel(tr("Trigger filter/delay, ms"), triggers), 6, 4, 1, 3,
                    Qt::AlignCenter);
    filter = sensors2SpinBox(0, 5000, triggers);
    grid->addWidget(filter, 6, 7);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(10, 1);
    layout->addWidget(triggers);

    KFrame *timers = panel(page);
    auto *timerGrid = new QGridLayout(timers);
    timerGrid->addWidget(sensors2BoldLabel(tr("Timers"), timers), 0, 0, 1, 5,
                         Qt::AlignLeft | Qt::AlignVCenter);
    timerGrid->addWidget(new SLabel(tr("Output Pin#"), timers), 1, 2, Qt::AlignCenter);
    timerGrid->addWidget(new SLabel(tr("Pulse Time,ms"), timers), 1, 3, Qt::AlignCenter);
    timerGrid->addWidget(new SLabel(tr("Pause Time,ms"), timers), 1, 4, Qt::AlignCenter);
    for (int k = 0; k < Timers; ++k) {
        const int row = k + 2;
        auto *name = new SLabel(QString::asprintf("Timer #%d", k), timers);
        name->setFixedWidth(150);
        name->setAlignment(cell);
        timerGrid->addWidget(name, row, 0, cell);
        timerEnabled[k] = new QCheckBox(timers);
        timerGrid->addWidget(timerEnabled[k], row, 1, cell);
        timerPin[k] = sensors2SpinBox(0, Sensors2MaxInput, timers);
        timerGrid->addWidget(timerPin[k], row, 2, cell);
        timerPulse[k] = sensors2SpinBox(1, 30000, timers);
        timerGrid->addWidget(timerPulse[k], row, 3, cell);
        timerPause[k] = sensors2SpinBox(1, 30000, timers);
        timerGrid->addWidget(timerPause[k], row, 4, cell);
    }
    timerGrid->setColumnStretch(5, 1);
    layout->addWidget(timers);
    layout->addStretch(1);
}

void K2TabSensors2::init()
{
    ZelCNC *cnc = triggersCore();
    if (!cnc || !built)
        return;
    for (int k = 0; k < Triggers; ++k) {
        KXmlItem *item = k == 0 ? cnc->getItem(QLatin1String(OldTriggerItem)) : nullptr;
        if (!item)
            item = cnc->getItem(sensors2TriggerItem(k + 1));
        // A row without its item keeps what it showed.
        if (!item)
            continue;
        triggerEnabled[k]->setChecked(true);
        const QStringList fields = item->TextValue.split(QLatin1Char(';'));
        if (fields.size() < TriggerFields)
            continue;
        bool ok = false;
        const int output = fields.at(0).toInt(&ok);
        if (ok) {
            // Anything but an output 0 to 15 stands for no output.
            triggerOutput[k]->setCurrentIndex(output >= 0 && output <= MaxOutput ? output
                                                                              : NotConnectedEntry);
            const int input = fields.at(2).toInt();
            if (input >= 0 && input <= MaxLoadedInput)
                triggerInput[k]->setValue(input);
        }
        const int edge = fields.at(3).toInt(&ok);
        if (ok)
            triggerEdge[k]->setCurrentIndex(edge != 0 ? 1 : 0);
        const int slot = fields.at(4).toInt(&ok);
        if (ok && slot == StopProgram)
            triggerSlot[k]->setCurrentIndex(0);
        else if (ok && slot >= 0 && slot <= Handlers)
            triggerSlot[k]->setCurrentIndex(slot);
    }
    KXmlItem *filterItem = cnc->getItem(QLatin1String(FilterItem));
    filter->setValue(filterItem ? iround(filterItem->Value) : 0);
    for (int k = 0; k < Timers; ++k) {
        const int g = TimerVariable + 4 * k;
        KXmlItem *on = cnc->getItem(timerItem(g));
        timerEnabled[k]->setChecked(on && iround(on->Value) != 0);
        QSpinBox *const numbers[] = {timerPin[k], timerPulse[k], timerPause[k]};
        for (int i = 0; i < 3; ++i)
            if (KXmlItem *item = cnc->getItem(timerItem(g + 1 + i)))
                numbers[i]->setValue(iround(item->Value));
    }
}

void K2TabSensors2::checkEnabled()
{
    if (!built)
        return;
    for (int k = 0; k < Triggers; ++k) {
        const bool on = triggerEnabled[k]->isChecked();
        triggerInput[k]->setEnabled(on);
        triggerOutput[k]->setEnabled(on);
        triggerEdge[k]->setEnabled(on);
        triggerSlot[k]->setEnabled(on);
    }
}

void K2TabSensors2::accept()
{
    ZelCNC *cnc = triggersCore();
    if (!cnc || !built || !isVisible())
        return;
    cnc->removeItem(QLatin1String(OldTriggerItem));
    cnc->clearTriggers();
    for (int k = 0; k < Triggers; ++k) {
        const QString name = sensors2TriggerItem(k + 1);
        cnc->removeItem(name);
        if (!triggerEnabled[k]->isChecked())
            continue;
        const int outputEntry = triggerOutput[k]->currentIndex();
        const int output = outputEntry == NotConnectedEntry ? NotConnected : outputEntry;
        const int slotEntry = triggerSlot[k]->currentIndex();
        const int slot = slotEntry == 0 ? StopProgram : slotEntry;
        const int edge = triggerEdge[k]->currentIndex();
        const int input = triggerInput[k]->value();
        cnc->addTrigger(unsigned(k), input, edge, output, slot);
        cnc->addItem(name, QString::asprintf("%d;0;%d;%d;%d", output, input, edge, slot));
    }
    cnc->sendPLCEvents(0);

    const int delay = filter->value();
    cnc->addItem(QLatin1String(FilterItem), double(delay));
    unsigned short value = quint16(delay);
    cnc->setZelSlaveVariables(ZelCNC::MainBoardSlave, FilterVariable, 1, &value);

    for (int k = 0; k < Timers; ++k) {
        const int g = TimerVariable + 4 * k;
        const int values[] = {timerEnabled[k]->isChecked() ? 1 : 0, timerPin[k]->value(),
                              timerPulse[k]->value(), timerPause[k]->value()};
        for (int i = 0; i < 4; ++i) {
            cnc->setGVariable(g + i, values[i]);
            cnc->addItem(timerItem(g + i), double(values[i]));
        }
    }
    cnc->sendZelTimers();
}
