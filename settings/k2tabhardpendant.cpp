/*
 * Edits the input assignments of a hard-wired pendant: jog keys, start, stop and emergency keys,
 * and the hand wheels. Each key is one signed number that holds both its input and whether it is
 * on; parseAttr decodes it and hardPendantKey encodes it, so the two must change together. init
 * first sets most keys to off and then lets three configuration items override the widgets and the
 * core object. accept goes the other way, writes the items and the core object from the widgets,
 * and sends the result to the board last.
 */
#include <settings/k2tabhardpendant.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

static const char JogItem[] = "cnc-hard-pendant-jog";
static const char ButtonsItem[] = "cnc-hard-pendant-buttons";
static const char WheelsItem[] = "cnc-hard-pendant-mpg";

static constexpr int RowLabelWidth = 150;
static constexpr int GroupSpacing = 10;

// The row titles of the eight jog axes; U and V have no rows yet.
static const char *const JogTitles[] = {
    QT_TRANSLATE_NOOP("K2TabHardPendant", "Jog X"), QT_TRANSLATE_NOOP("K2TabHardPendant", "Jog Y"),
    QT_TRANSLATE_NOOP("K2TabHardPendant", "Jog Z"), QT_TRANSLATE_NOOP("K2TabHardPendant", "Jog A"),
    QT_TRANSLATE_NOOP("K2TabHardPendant", "Jog B"), QT_TRANSLATE_NOOP("K2TabHardPendant", "Jog C"),
    QT_TRANSLATE_NOOP("K2TabHardPendant", "Jog U"), QT_TRANSLATE_NOOP("K2TabHardPendant", "Jog V"),
};

// The setting of a key: its input while on, the one's complement of the input's magnitude
// while off, so that switching a key off keeps its input.
static int hardPendantKey(const QCheckBox *box, const QSpinBox *spin)
{
    // Input 5 is stored as 5 while on and as -6 while off. The extra -1 is needed for input 0:
    // plain negation would give 0 again, which means on, whereas -1 reads as off.
    const int input = spin->value();
    return box->isChecked() ? input : -qAbs(input) - 1;
}

// A hand-wheel list of the item: split at ";", four parts or none.
static QStringList hardPendantFour(const KXmlItem *item, const char *attribute, bool keepEmpty)
{
    const QString text = item->attribute(QLatin1String(attribute));
    // With empty parts skipped, "1;;0;1" gives three parts and the whole list is refused; with
    // them kept, it gives four and the second is blank. The caller gets an empty list for any
    // other length, so it can index all wheels after one isEmpty test.
    const QStringList parts =
        text.split(QLatin1Char(';'), keepEmpty ? Qt::KeepEmptyParts : Qt::SkipEmptyParts);
    return parts.size() == K2TabHardPendant::Wheels ? parts : QStringList();
}

// The configuration stores a wheel's axis as a position in this list, from 0 for X to 15 for
// Selector2. A name inserted or moved would change the meaning of stored settings, so new names
// belong at the end.
QStringList K2TabHardPendant::wheelAxisNames()
{
    return {QStringLiteral("X"),         QStringLiteral("Y"),         QStringLiteral("Z"),
            QStringLiteral("A"),         QStringLiteral("B"),         QStringLiteral("C"),
            QStringLiteral("U"),         QStringLiteral("V"),         QStringLiteral("W"),
            QStringLiteral("E"),         QStringLiteral("AxisPlus0"), QStringLiteral("AxisPlus1"),
            QStringLiteral("AxisPlus2"), QStringLiteral("AxisPlus3"), QStringLiteral("Selector1"),
            QStringLiteral("Selector2")};
}

// The core object is looked up once, here. If neither the argument nor the global object gives
// one, the pointer stays null, and init and accept do nothing for the life of the page.
K2TabHardPendant::K2TabHardPendant(QWidget *parent, ZelCNC *core)
    : KScrolledPage(parent), m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc))
{
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void K2TabHardPendant::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (built)
        return;
    build();
    // Has to come before init, which returns while built is false.
    built = true;
    init();
}

void K2TabHardPendant::build()
{
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto rowLabel = [this](QHBoxLayout *row, const QString &text, int width = RowLabelWidth) {
        auto *label = new SLabel(text, page);
        label->setFixedWidth(width);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(label);
    };
    // Takes the member pointers by reference and fills them, so one call creates a key's check box
    // and spin box. The minimum differs: -1 for the jog keys, 0 for stop, start and emergency.
    auto key = [this](QHBoxLayout *row, QCheckBox *&box, QSpinBox *&spin, int minimum) {
        box = new QCheckBox(page);
        spin = new QSpinBox(page);
        spin->setRange(minimum, LastInput);
        row->addWidget(box);
        row->addWidget(spin);
    };

    for (int axis = 0; axis < BuiltAxes; ++axis) {
        auto *row = new QHBoxLayout;
        // The titles are marked for translation in the context "K2TabHardPendant", the class name
        // that tr looks under; the two must stay equal for the translations to be found.
        const QString title = tr(JogTitles[axis]);
        rowLabel(row, title + QLatin1Char('-'));
        key(row, jogMinusBox[axis], jogMinusSpin[axis], -1);
        rowLabel(row, title + QLatin1Char('+'));
        key(row, jogPlusBox[axis], jogPlusSpin[axis], -1);
        row->addStretch();
        column->addLayout(row);
    }
    auto *extra = new QHBoxLayout;
    rowLabel(extra, QStringLiteral("AxisPlus Jog-"));
    key(extra, extraMinusBox, extraMinusSpin, -1);
    rowLabel(extra, QStringLiteral("AxisPlus Jog+"));
    key(extra, extraPlusBox, extraPlusSpin, -1);
    extra->addStretch();
    column->addLayout(extra);
    column->addSpacing(GroupSpacing);

    auto *keys = new QHBoxLayout;
    rowLabel(keys, tr("Stop"));
    key(keys, stopBox, stopSpin, 0);
    rowLabel(keys, tr("Start"));
    key(keys, startBox, startSpin, 0);
    keys->addStretch();
    column->addLayout(keys);
    auto *emergency = new QHBoxLayout;
    rowLabel(emergency, tr("Emergency"));
    key(emergency, emergencyBox, emergencySpin, 0);
    emergency->addStretch();
    column->addLayout(emergency);
    column->addSpacing(GroupSpacing);

    const QStringList axes = wheelAxisNames();
    for (int n = 0; n < Wheels; ++n) {
        auto *row = new QHBoxLayout;
        rowLabel(row, QStringLiteral("MPG #%1").arg(n));
        wheelEnabled[n] = new QCheckBox(page);
        row->addWidget(wheelEnabled[n]);
        rowLabel(row, QStringLiteral("Encoder"), 100);
        wheelEncoder[n] = new KomboBox(page);
        // The entries are added in channel order, so the index of the combo box is the encoder
        // number that accept stores.
        for (int e = 0; e < Encoders; ++e)
            wheelEncoder[n]->addItem(QStringLiteral("Encoder %1").arg(e));
        wheelEncoder[n]->setFixedWidth(100);
        row->addWidget(wheelEncoder[n]);
        rowLabel(row, QStringLiteral("Axis"), 80);
        wheelAxis[n] = new KomboBox(page);
        wheelAxis[n]->addItems(axes);
        wheelAxis[n]->setFixedWidth(100);
        row->addWidget(wheelAxis[n]);
        rowLabel(row, QStringLiteral("Step"), 80);
        wheelStep[n] = new QLineEdit(page);
        wheelStep[n]->setFixedWidth(80);
        row->addWidget(wheelStep[n]);
        rowLabel(row, QStringLiteral("Mul"), 80);
        wheelMul[n] = new QLineEdit(page);
        wheelMul[n]->setFixedWidth(80);
        row->addWidget(wheelMul[n]);
        row->addStretch();
        column->addLayout(row);
    }
    column->addStretch();
}

// Decodes one stored key into its two widgets and returns the number for the core object. "7"
// ticks the box, shows 7 and returns 7; "-8" clears the box, shows 7 and returns -8. Unreadable or
// blank text clears the box, shows 0 and returns -1, which is also the code for input 0 switched
// off. The spin box clamps to its range, but the returned number is not clamped.
int K2TabHardPendant::parseAttr(const QString &text, QCheckBox *box, QSpinBox *spin)
{
    int n = 0;
    if (!KSettingsText::readInt(text, n)) {
        box->setChecked(false);
        spin->setValue(0);
        return -1;
    }
    box->setChecked(n >= 0);
    // An off key shows the input it keeps; -(n + 1) does not overflow for the lowest int.
    spin->setValue(n < 0 ? -(n + 1) : n);
    return n;
}

void K2TabHardPendant::init()
{
    if (!built || !m_core)
        return;
    ZelCNC &cnc = *m_core;
    // The two arrays pair up by index, so their order must stay the same.
    QCheckBox *const buttonBoxes[] = {startBox, stopBox, emergencyBox};
    QSpinBox *const buttonSpins[] = {startSpin, stopSpin, emergencySpin};
    for (int k = 0; k < 3; ++k) {
        buttonBoxes[k]->setChecked(false);
        // These three spin boxes start at 0, so -1 is clamped and shows as 0; the jog spin boxes
        // below accept -1 and show it.
        buttonSpins[k]->setValue(-1);
    }
    cnc.hard_pendant_start = cnc.hard_pendant_stop = cnc.hard_pendant_emergency = -1;
    // These defaults remain only if the jog item does not exist. Once it does, parseAttr sets each
    // key, and a missing attribute shows 0 instead of -1.
    for (int axis = 0; axis < BuiltAxes; ++axis) {
        jogPlusBox[axis]->setChecked(false);
        jogPlusSpin[axis]->setValue(-1);
        jogMinusBox[axis]->setChecked(false);
        jogMinusSpin[axis]->setValue(-1);
        cnc.hard_pendant_jog_plus[size_t(axis)] = -1;
        cnc.hard_pendant_jog_minus[size_t(axis)] = -1;
    }

    if (const KXmlItem *item = cnc.getItem(QLatin1String(JogItem))) {
        for (int axis = 0; axis < BuiltAxes; ++axis) {
            // Takes a single character out of AxisLetters; the attribute name is that letter
            // followed by "plus" or "minus".
            const QString letter = QLatin1String(AxisLetters + axis, 1);
            cnc.hard_pendant_jog_plus[size_t(axis)] =
                parseAttr(item->attribute(letter + QStringLiteral("plus")), jogPlusBox[axis],
                          jogPlusSpin[axis]);
            cnc.hard_pendant_jog_minus[size_t(axis)] =
                parseAttr(item->attribute(letter + QStringLiteral("minus")), jogMinusBox[axis],
                          jogMinusSpin[axis]);
        }
        cnc.hard_pendant_eaxis_plus[0] =
            parseAttr(item->attribute(QStringLiteral("eaxis0plus")), extraPlusBox, extraPlusSpin);
        cnc.hard_pendant_eaxis_minus[0] = parseAttr(item->attribute(QStringLiteral("eaxis0minus")),
                                                    extraMinusBox, extraMinusSpin);
    }
    if (const KXmlItem *item = cnc.getItem(QLatin1String(ButtonsItem))) {
        cnc.hard_pendant_start =
            parseAttr(item->attribute(QStringLiteral("start")), startBox, startSpin);
        cnc.hard_pendant_stop =
            parseAttr(item->attribute(QStringLiteral("stop")), stopBox, stopSpin);
        cnc.hard_pendant_emergency =
            parseAttr(item->attribute(QStringLiteral("emergency")), emergencyBox, emergencySpin);
    }
    if (const KXmlItem *item = cnc.getItem(QLatin1String(WheelsItem))) {
        // Must be read before the channel lists, which may only switch wheels off: read
        // afterwards, it would switch a wheel with a bad channel on again. Just the exact text "1"
        // counts as on, and a list that has not four parts switches all wheels off.
        const QStringList enabled = hardPendantFour(item, "enabled", false);
        for (int n = 0; n < Wheels; ++n)
            cnc.hard_pendant_mpg_enabled[size_t(n)] =
                !enabled.isEmpty() && enabled.at(n) == QLatin1String("1");
        // A channel that does not read is switched off (as channel 0); a list of another
        // length switches all four off and leaves the boxes as they were.
        auto channels = [&cnc](const QStringList &parts, KomboBox *const *boxes,
                               std::array<int, 4> &record) {
            if (parts.isEmpty()) {
                cnc.hard_pendant_mpg_enabled.fill(false);
                return;
            }
            // With "0;x;2;3" wheel 1 is switched off and gets channel 0, while the other three
            // keep their flags and take channels 0, 2 and 3.
            for (int n = 0; n < Wheels; ++n) {
                int index = 0;
                if (!KSettingsText::readInt(parts.at(n), index)) {
                    index = 0;
                    cnc.hard_pendant_mpg_enabled[size_t(n)] = false;
                }
                boxes[n]->setCurrentIndex(index);
                record[size_t(n)] = index;
            }
        };
        channels(hardPendantFour(item, "addr", false), wheelEncoder, cnc.hard_pendant_mpg_addr);
        channels(hardPendantFour(item, "axis", false), wheelAxis, cnc.hard_pendant_mpg_axis);
        // Unlike a bad channel, a bad number does not switch the wheel off. "0.1;;abc;2" gives
        // 0.1, 0, 0 and 2 in the core object, while the edits show the four parts as stored. A
        // list of the wrong length arrives empty, so the loop leaves the edits and numbers alone.
        auto reals = [](const QStringList &parts, QLineEdit *const *edits,
                        std::array<double, 4> &record) {
            for (int n = 0; n < parts.size(); ++n) {
                edits[n]->setText(parts.at(n));
                double x = 0;
                record[size_t(n)] = KSettingsText::readReal(parts.at(n), x) ? x : 0.0;
            }
        };
        // Empty parts are kept here because accept writes a blank edit as an empty part; skipping
        // them would shorten the list and lose the other wheels' values too.
        reals(hardPendantFour(item, "step", true), wheelStep, cnc.hard_pendant_mpg_step);
        reals(hardPendantFour(item, "mul", true), wheelMul, cnc.hard_pendant_mpg_mul);
    }
    // The boxes are set from the core object's flags, and only now, because a bad channel list may
    // have cleared flags since "enabled" was read. Without a wheel item the boxes show the flags
    // the core object already had.
    for (int n = 0; n < Wheels; ++n)
        wheelEnabled[n]->setChecked(cnc.hard_pendant_mpg_enabled[size_t(n)]);
}

void K2TabHardPendant::accept()
{
    // The widgets are null before the first show, and a page that is not visible stores nothing.
    if (!isVisible() || !built || !m_core)
        return;
    ZelCNC &cnc = *m_core;
    // Each of the three items is handled by itself: if one cannot be added, its settings in the
    // core object stay as they were and the others are still stored.
    if (KXmlItem *item = cnc.addItem(QLatin1String(JogItem), 0)) {
        // The key is encoded once, and the same number goes to the core object and the item, so
        // the two cannot differ.
        auto store = [item](const QString &attribute, int setting, int &record) {
            record = setting;
            item->setAttribute(attribute, setting);
        };
        for (int axis = 0; axis < BuiltAxes; ++axis) {
            const QString letter = QLatin1String(AxisLetters + axis, 1);
            store(letter + QStringLiteral("plus"),
                  hardPendantKey(jogPlusBox[axis], jogPlusSpin[axis]),
                  cnc.hard_pendant_jog_plus[size_t(axis)]);
            store(letter + QStringLiteral("minus"),
                  hardPendantKey(jogMinusBox[axis], jogMinusSpin[axis]),
                  cnc.hard_pendant_jog_minus[size_t(axis)]);
        }
        store(QStringLiteral("eaxis0plus"), hardPendantKey(extraPlusBox, extraPlusSpin),
              cnc.hard_pendant_eaxis_plus[0]);
        store(QStringLiteral("eaxis0minus"), hardPendantKey(extraMinusBox, extraMinusSpin),
              cnc.hard_pendant_eaxis_minus[0]);
    }
    if (KXmlItem *item = cnc.addItem(QLatin1String(ButtonsItem), 0)) {
        cnc.hard_pendant_start = hardPendantKey(startBox, startSpin);
        cnc.hard_pendant_stop = hardPendantKey(stopBox, stopSpin);
        cnc.hard_pendant_emergency = hardPendantKey(emergencyBox, emergencySpin);
        item->setAttribute(QStringLiteral("start"), cnc.hard_pendant_start);
        item->setAttribute(QStringLiteral("stop"), cnc.hard_pendant_stop);
        item->setAttribute(QStringLiteral("emergency"), cnc.hard_pendant_emergency);
    }
    if (KXmlItem *item = cnc.addItem(QLatin1String(WheelsItem), 0)) {
        // Each pass adds one part to every list, so all five end with four parts in wheel order,
        // the length hardPendantFour asks for when they are read back.
        QStringList addr, axis, enabled, mul, step;
        for (int n = 0; n < Wheels; ++n) {
            const size_t w = size_t(n);
            cnc.hard_pendant_mpg_enabled[w] = wheelEnabled[n]->isChecked();
            enabled << QLatin1String(wheelEnabled[n]->isChecked() ? "1" : "0");
            cnc.hard_pendant_mpg_axis[w] = wheelAxis[n]->currentIndex();
            axis << QString::number(wheelAxis[n]->currentIndex());
            cnc.hard_pendant_mpg_addr[w] = wheelEncoder[n]->currentIndex();
            addr << QString::number(wheelEncoder[n]->currentIndex());
            // Texts that are no number are kept as typed and count as 0.
            const QString mulText = KSettingsText::simplified(wheelMul[n]->text());
            double x = 0;
            // The result of readReal decides, not x, which is shared by both reads and may still
            // hold the number from the one before.
            cnc.hard_pendant_mpg_mul[w] = KSettingsText::readReal(mulText, x) ? x : 0.0;
            mul << mulText;
            const QString stepText = KSettingsText::simplified(wheelStep[n]->text());
            cnc.hard_pendant_mpg_step[w] = KSettingsText::readReal(stepText, x) ? x : 0.0;
            step << stepText;
        }
        const QString separator = QStringLiteral(";");
        item->setAttribute(QStringLiteral("addr"), addr.join(separator));
        item->setAttribute(QStringLiteral("axis"), axis.join(separator));
        item->setAttribute(QStringLiteral("enabled"), enabled.join(separator));
        item->setAttribute(QStringLiteral("mul"), mul.join(separator));
        item->setAttribute(QStringLiteral("step"), step.join(separator));
    }
    // Sent after the three blocks so that the core object's settings are complete, and sent even
    // if an item could not be added.
    cnc.sendHardPendant();
}
