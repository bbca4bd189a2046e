#include <settings/k2tabmpginputs.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

static const char OlderItem[] = "mpg-through-inputs";
// The text of a slot item in the current form; any other text is the older form.
static const char CurrentForm[] = "---";
static constexpr int EncoderCounts = 65536;
static constexpr int TitleWeight = 75;
// The first target entries, the axes X to W; then the pendant, the spindle sync, none, the
// spindle speed, the general-purpose counter and the extra axis 0.
static constexpr int AxisTargets = 9;
enum : int {
    PendantTarget = 9,
    SpindleSyncTarget = 10,
    NoTarget = 11,
    SpindleSpeedTarget = 12,
    GeneralPurposeTarget = 13,
    PlusZeroTarget = 14,
};

static QString mpgSlotItemName(int slot)
{
    return QString::asprintf("mpg-through-inputs-%d", slot + 1);
}

QStringList K2TabMPGInputs::targetAxes()
{
    return {QStringLiteral("x"),
            QStringLiteral("y"),
            QStringLiteral("z"),
            QStringLiteral("a"),
            QStringLiteral("b"),
            QStringLiteral("c"),
            QStringLiteral("u"),
            QStringLiteral("v"),
            QStringLiteral("w"),
            QStringLiteral("soft"),
            QStringLiteral("spindle"),
            QStringLiteral("n/a"),
            QStringLiteral("spindle-speed"),
            QStringLiteral("gp-encoder"),
            QStringLiteral("plus0")};
}

K2TabMPGInputs::K2TabMPGInputs(QWidget *parent, ZelCNC *core)
    : KScrolledPage(parent), m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc))
{
}

void K2TabMPGInputs::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (built)
        return;
    build();
    built = true;
    init();
    checkMPGEnabled();
}

void K2TabMPGInputs::build()
{
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid, 1);
    outer->addStretch();

    auto title = [this, grid](const QString &text, int row) {
        auto *label = new SLabel(text, page);
        QFont bold = label->font();
        bold.setWeight(TitleWeight);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, row, 0, 1, 5);
    };
    auto header = [this, grid](const QString &text, int row, int column, int span = 1) {
        auto *label = new SLabel(text, page);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, row, column, 1, span);
        return label;
    };
    const Qt::Alignment cell = Qt::AlignRight | Qt::AlignVCenter;
    auto place = [grid, cell](QWidget *widget, int row, int column, int span = 1) {
        grid->addWidget(widget, row, column, 1, span, cell);
    };

    title(tr("MPG/Encoder through binary inputs"), 0);
    header(tr("Input1"), 1, 2);
    header(tr("Input2"), 1, 3);
    header(tr("Slot"), 1, 4);
    header(tr("Axis"), 1, 5);
    header(tr("Dimension"), 1, 6);
    header(tr("Encoder Resolution"), 1, 7)->setWordWrap(true);
    title(tr("MPG on Fast Encoder inputs (QX7/QX10/QX15)"), 6);
    header(tr("Input#"), 7, 2, 2);
    header(tr("Slot"), 7, 4);
    header(tr("Axis"), 7, 5);
    header(tr("Dimension"), 7, 6);

    static const char *const Targets[] = {"X",
                                          "Y",
                                          "Z",
                                          "A",
                                          "B",
                                          "C",
                                          "U",
                                          "V",
                                          "W",
                                          "Pendant",
                                          "Spindle sync",
                                          "N/A",
                                          "Spindle speed",
                                          "General Purpose",
                                          "Plus (0)"};
    for (int i = 0; i < Slots; ++i) {
        const bool onInputs = i < InputSlots;
        const int row = onInputs ? 2 + i : 8 + i - InputSlots;
        slotLabel[i] = new SLabel(QString::asprintf("#%d", i), page);
        slotLabel[i]->setFixedWidth(60);
        place(slotLabel[i], row, 0);
        enabled[i] = new QCheckBox(page);
        place(enabled[i], row, 1);
        connect(enabled[i], &QCheckBox::stateChanged, this, &K2TabMPGInputs::checkMPGEnabled);
        if (onInputs) {
            input1[i] = new QSpinBox(page);
            input2[i] = new QSpinBox(page);
            for (QSpinBox *input : {input1[i], input2[i]}) {
                input->setRange(0, LastInput);
                input->setFixedWidth(80);
            }
            place(input1[i], row, 2);
            place(input2[i], row, 3);
        } else {
            encoder[i] = new KomboBox(page);
            for (int channel = 0; channel < EncoderChannels; ++channel)
                encoder[i]->addItem(tr("Encoder#") + QString::number(channel));
            encoder[i]->setFixedWidth(150);
            place(encoder[i], row, 2, 2);
        }
        function[i] = new KomboBox(page);
        function[i]->addItems({tr("MPG wheel"), tr("THC/Z axis offset"), tr("Spindle Sync")});
        function[i]->setFixedWidth(150);
        place(function[i], row, 4);
        target[i] = new KomboBox(page);
        for (const char *text : Targets)
            target[i]->addItem(QLatin1String(text));
        target[i]->setFixedWidth(150);
        place(target[i], row, 5);
        dimension[i] = new QLineEdit(page);
        place(dimension[i], row, 6);
        if (onInputs) {
            resolution[i] = new QSpinBox(page);
            resolution[i]->setRange(100, EncoderCounts);
            place(resolution[i], row, 7);
        }
    }
    grid->setRowStretch(12, 1);
    grid->setColumnStretch(7, 1);
}

void K2TabMPGInputs::checkMPGEnabled()
{
    if (!built)
        return;
    for (int i = 0; i < Slots; ++i) {
        const bool on = enabled[i]->isChecked();
        QWidget *const widgets[] = {slotLabel[i], input1[i], input2[i],    encoder[i],
                                    function[i],  target[i], dimension[i], resolution[i]};
        for (QWidget *widget : widgets) {
            if (widget)
                widget->setEnabled(on);
        }
    }
}

void K2TabMPGInputs::setFirst(int slot, int value)
{
    if (slot < InputSlots)
        input1[slot]->setValue(value);
    else
        encoder[slot]->setCurrentIndex(value);
}

void K2TabMPGInputs::setTarget(int slot, int entry, int functionEntry)
{
    // The extra axis 1 has no entry: the target is left without one, and accept keeps the
    // stored axis.
    target[slot]->setCurrentIndex(entry);
    if (functionEntry >= 0)
        function[slot]->setCurrentIndex(functionEntry);
}

void K2TabMPGInputs::loadSlot(int slot, const KXmlItem &item)
{
    auto attribute = [&item](const char *name) { return item.attribute(QLatin1String(name)); };
    enabled[slot]->setChecked(KSettingsText::isYes(attribute("enabled")));
    int n = 0;
    if (KSettingsText::readInt(attribute("in1"), n))
        setFirst(slot, n);
    if (slot < InputSlots) {
        if (KSettingsText::readInt(attribute("in2"), n))
            input2[slot]->setValue(n);
        if (KSettingsText::readInt(attribute("encoder-max"), n))
            resolution[slot]->setValue(n);
    }
    const QString axis = attribute("axis");
    const int axisEntry = targetAxes().mid(0, AxisTargets).indexOf(axis);
    if (axisEntry >= 0)
        setTarget(slot, axisEntry);
    else if (axis == QLatin1String("plus0"))
        setTarget(slot, PlusZeroTarget);
    else if (axis == QLatin1String("plus1"))
        setTarget(slot, PlusOneTarget);
    else if (axis.contains(QLatin1String("soft")))
        setTarget(slot, PendantTarget, MpgWheel);
    else if (axis == QLatin1String("spindle"))
        setTarget(slot, SpindleSyncTarget);
    else if (axis == QLatin1String("spindle-speed"))
        setTarget(slot, SpindleSpeedTarget);
    else if (axis == QLatin1String("gp-encoder"))
        setTarget(slot, GeneralPurposeTarget);
    else if (axis == QLatin1String("n/a"))
        setTarget(slot, NoTarget);
    else if (axis == QLatin1String("thc-z"))
        setTarget(slot, NoTarget, ThcOffset);
    dimension[slot]->setText(attribute("step"));
}

void K2TabMPGInputs::loadOlderSlot(int slot, const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    int n = 0;
    if (KSettingsText::readInt(parts.at(0), n))
        setFirst(slot, n);
    if (parts.size() >= 2 && slot < InputSlots && KSettingsText::readInt(parts.at(1), n))
        input2[slot]->setValue(n);
    if (parts.size() >= 3) {
        const QString kind = parts.at(2);
        static const QLatin1String FixedAxis("fixed-axis-");
        if (kind.startsWith(FixedAxis)) {
            static const char *const Letters[] = {"x", "y", "z", "a", "b", "c", "u", "v", "w"};
            const QString rest = kind.mid(FixedAxis.size());
            for (int entry = 0; entry < AxisTargets; ++entry) {
                if (rest == QLatin1String(Letters[entry]) || rest == QString::number(entry))
                    setTarget(slot, entry);
            }
            if (rest == QLatin1String("plus0"))
                setTarget(slot, PlusZeroTarget);
            else if (rest == QLatin1String("plus1"))
                setTarget(slot, PlusOneTarget);
        } else if (kind == QLatin1String("soft-mpg-axis")) {
            setTarget(slot, PendantTarget, MpgWheel);
        } else if (kind == QLatin1String("spindle-sync")) {
            setTarget(slot, SpindleSyncTarget, SpindleSync);
        } else if (kind == QLatin1String("spindle-speed")) {
            setTarget(slot, SpindleSpeedTarget, MpgWheel);
        } else if (kind == QLatin1String("gp-encoder")) {
            setTarget(slot, GeneralPurposeTarget, MpgWheel);
        } else {
            setTarget(slot, NoTarget);
        }
    }
    static const QLatin1String FixedStep("fixed-step-");
    double step = 0;
    if (parts.size() >= 4 && parts.at(3).startsWith(FixedStep) &&
        KSettingsText::readReal(parts.at(3).mid(FixedStep.size()), step))
        dimension[slot]->setText(parts.at(3).mid(FixedStep.size()));
    if (parts.size() >= 5 && parts.at(4) == QLatin1String("manual-z-offset"))
        function[slot]->setCurrentIndex(ThcOffset);
}

void K2TabMPGInputs::init()
{
    if (!built || !m_core)
        return;
    m_core->removeItem(QLatin1String(OlderItem));
    for (int i = 0; i < Slots; ++i) {
        const KXmlItem *item = m_core->getItem(mpgSlotItemName(i));
        if (!item)
            continue;
        if (item->TextValue == QLatin1String(CurrentForm))
            loadSlot(i, *item);
        else
            loadOlderSlot(i, item->TextValue);
    }
    m_core->updateWheels();
}

void K2TabMPGInputs::accept()
{
    if (!isVisible() || !built || !m_core)
        return;
    m_core->removeItem(QLatin1String(OlderItem));
    const QStringList axes = targetAxes();
    for (int i = 0; i < Slots; ++i) {
        KXmlItem *item = m_core->addItem(mpgSlotItemName(i), QLatin1String(CurrentForm));
        if (!item)
            continue;
        const bool onInputs = i < InputSlots;
        item->setAttribute(QStringLiteral("enabled"),
                           KSettingsText::yesNo(enabled[i]->isChecked()));
        item->setAttribute(QStringLiteral("in1"),
                           onInputs ? input1[i]->value() : encoder[i]->currentIndex());
        item->setAttribute(QStringLiteral("in2"), onInputs ? input2[i]->value() : -1);
        item->setAttribute(QStringLiteral("encoder-max"),
                           onInputs ? resolution[i]->value() : EncoderCounts);
        const int entry = target[i]->currentIndex();
        switch (function[i]->currentIndex()) {
        case ThcOffset:
            item->setAttribute(QStringLiteral("axis"), QStringLiteral("thc-z"));
            break;
        case SpindleSync:
            item->setAttribute(QStringLiteral("axis"), QStringLiteral("spindle"));
            break;
        case MpgWheel:
            // A target without an entry (the extra axis 1) keeps the stored axis.
            if (entry >= 0 && entry < axes.size())
                item->setAttribute(QStringLiteral("axis"), axes.at(entry));
            break;
        default:
            break;
        }
        item->setAttribute(QStringLiteral("step"), KSettingsText::simplified(dimension[i]->text()));
    }
    m_core->updateWheels();
    m_core->sendInputMPGs();
}
