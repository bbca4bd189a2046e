/*
 * Draws a hand wheel with axis and multiplier choice and turns its movement into pendant data for
 * the core object. A turn by mouse, by the step buttons or by a hardware wheel ends in
 * wheelChanged, which sends axis, multiplier and a running count to soft_pendant_wheel, except for
 * hardware turns, which only move the picture. One constructor follows the global pendant
 * configuration and adds jog keys and a close button; the other follows XML attributes. Both must
 * have made the wheel and the labels before finishPendant connects the wheel. Polling of the
 * hardware wheels runs only while the widget is shown.
 */
#include <devices/pendant/kpendantwidget.h>

#include <devices/pendant/svgwheel.h>
#include <machine/pendant_widget_cfg_t.h>
#include <machine/zelcnc.h>
#include <machine/zelpendant.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDebug>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QTimer>
#include <climits>

namespace
{

// The hand wheel: endless, 100 steps of 3.6 degrees a turn.
const int PendantWheelSteps = 100;
const double PendantWheelStepAngle = 3.6;
const int PendantPollMs = 10;
// Wheel numbers the core object gives its hardware hand wheels.
const unsigned PendantHardWheels = 8;
const int PendantButtonSize = 60;
const int PendantWheelSize = 300;
const int PendantSelectorSize = 150;

// Axis buttons by id: 0 OFF, 1 X ... 6 C; step buttons by multiplier index.
const char *const PendantAxisSkins[] = {"pendant/axisOff", "pendant/axisX", "pendant/axisY",
                                        "pendant/axisZ",   "pendant/axisA", "pendant/axisB",
                                        "pendant/axisC"};
// The index is at once the button id, the multiplier index and the bit in step_mask: x1 is bit 0,
// x1000 is bit 3, value 8.
const char *const PendantStepSkins[] = {"pendant/x1", "pendant/x10", "pendant/x100",
                                        "pendant/x1000"};
// What the axis label shows after the word "Axis" for the axes 1 to 6.
const char *const PendantAxisLabelTails[] = {": X ", ": Y ", ": Z ", ": A ", ": B ", ": C "};
const char *const PendantMultiplierTexts[] = {"*1", "*10", "*100", "*1000"};

// One key of the arrow pad and the core object's jog slots its press and its release call.
struct PendantJogKey {
    const char *skin;
    const char *pressed;
    const char *released;
};
// Looked up by skin name, so a skin used in arrowPad needs its entry here. Both directions of an
// axis share one stop slot, and the four diagonals share xyJogStop. The names must be in Qt's
// normalized form, without spaces, for indexOfSlot to find them.
const PendantJogKey PendantJogKeys[] = {
    {"arrow-right", "xplusJogStart()", "xJogStop()"},
    {"arrow-left", "xminusJogStart()", "xJogStop()"},
    {"arrow-up", "yplusJogStart()", "yJogStop()"},
    {"arrow-down", "yminusJogStart()", "yJogStop()"},
    {"arrow-z+", "zplusJogStart()", "zJogStop()"},
    {"arrow-z-", "zminusJogStart()", "zJogStop()"},
    {"arrow-up-right", "xyplusJogStart()", "xyJogStop()"},
    {"arrow-down-left", "xyminusJogStart()", "xyJogStop()"},
    {"arrow-down-right", "xplusyminusJogStart()", "xyJogStop()"},
    {"arrow-up-left", "xminusyplusJogStart()", "xyJogStop()"},
    {"arrow-a+", "aplusJogStart()", "aJogStop()"},
    {"arrow-a-", "aminusJogStart()", "aJogStop()"},
    {"arrow-b+", "bplusJogStart()", "bJogStop()"},
    {"arrow-b-", "bminusJogStart()", "bJogStop()"},
};

// `signal` of `sender` connected to the core object's slot `slot` by name, so that the slot
// of the core object's own class is the one called.
void pendantConnectCoreSlot(QObject *sender, const QMetaMethod &signal, QObject *core,
                            const char *slot)
{
    // The lookup happens at run time, so a misspelt slot name still compiles; it shows as this
    // warning and a button without that connection.
    const int index = core->metaObject()->indexOfSlot(slot);
    if (index < 0) {
        qWarning() << "KPendantWidget: the core object has no slot" << slot;
        return;
    }
    QObject::connect(sender, signal, core, core->metaObject()->method(index));
}

// The connections are made once, when the button is created: the core object must exist by then,
// or the key stays without effect. A skin that is not in the table connects nothing and gives no
// warning.
void pendantConnectJogKey(KSvgButton *button, const char *skin)
{
    ZelCNC *core = zelCore();
    if (!core)
        return;
    for (const PendantJogKey &key : PendantJogKeys) {
        if (qstrcmp(key.skin, skin) != 0)
            continue;
        // Press and release form a pair: the first starts the movement and the second stops it, so
        // neither may be connected without the other.
        pendantConnectCoreSlot(button, QMetaMethod::fromSignal(&QAbstractButton::pressed), core,
                               key.pressed);
        pendantConnectCoreSlot(button, QMetaMethod::fromSignal(&QAbstractButton::released),
                               core, key.released);
        return;
    }
}

// The largest side of a button or wheel, in pixels: beyond any screen, and a wheel's pictures
// are rendered at its size.
const int PendantLargestSide = 4096;

// A size attribute: a whole number of 1 to PendantLargestSide pixels, else `fallback` (a
// number out of that range with a warning naming it).
int pendantSizeAttribute(const QXmlStreamAttributes &attributes, const char *name, int fallback)
{
    // An absent attribute and a text such as "12.5" fail the conversion and give the fallback
    // silently; "0" or "5000" converts, but is out of range and is also logged.
    bool ok = false;
    const QStringRef text = attributes.value(QLatin1String(name));
    const int value = text.toInt(&ok);
    if (!ok)
        return fallback;
    if (value < 1 || value > PendantLargestSide) {
        qWarning().nospace() << "KPendantWidget: \"" << name << "\" " << value
                             << " is no size of 1 to " << PendantLargestSide << " pixels; "
                             << fallback << " is used";
        return fallback;
    }
    return value;
}

} // namespace

// Mode 0 offers rotary selectors, modes 1 and 2 offer buttons, and any other mode shows the wheel
// without a choice of axis. The configuration is read only here, so a later change needs a new
// widget.
KPendantWidget::KPendantWidget(QWidget *parent, int mode) : KWidget(parent, true), m_mode(mode)
{
    const pendant_widget_cfg_t &cfg = pendant_widget_cfg;
    setFocusPolicy(Qt::NoFocus);
    // A size of 0 or less fixes nothing and leaves that dimension to the layout.
    if (cfg.size_y > 0)
        setFixedHeight(cfg.size_y);
    if (cfg.size_x > 0)
        setFixedWidth(cfg.size_x);
    auto *top = new QHBoxLayout(this);
    if (cfg.jog_xyz > 0) {
        top->addLayout(arrowPad(cfg.jog_a > 0, cfg.jog_b > 0));
        top->addStretch();
    }
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    top->addLayout(column);

    if (cfg.inc_dec) {
        auto *row = new QHBoxLayout;
        m_decButton = squareButton(QStringLiteral("arrow-left"), PendantButtonSize);
        m_decButton->addAutoRepeat();
        connect(m_decButton, &QAbstractButton::pressed, this, &KPendantWidget::decWheel);
        row->addWidget(m_decButton);
        row->addStretch();
        m_incButton = squareButton(QStringLiteral("arrow-right"), PendantButtonSize);
        m_incButton->addAutoRepeat();
        connect(m_incButton, &QAbstractButton::pressed, this, &KPendantWidget::incWheel);
        row->addWidget(m_incButton);
        column->addLayout(row);
    }
    column->addWidget(makeHandWheel(QStringLiteral("pendant/mpg-zelcnc"), PendantWheelSize));

    auto *selectors = new QHBoxLayout;
    column->addLayout(selectors);
    if (m_mode == 0) {
        addSelectors(selectors);
    } else if (m_mode == 1 || m_mode == 2) {
        selectors->setSpacing(0);
        addAxisButton(selectors, 0, PendantButtonSize);
        if (cfg.axes_xyz) {
            for (int id = 1; id <= 3; ++id)
                addAxisButton(selectors, id, PendantButtonSize);
        }
        if (cfg.axes_a)
            addAxisButton(selectors, 4, PendantButtonSize);
        if (cfg.axes_b)
            addAxisButton(selectors, 5, PendantButtonSize);
        if (cfg.axes_c)
            addAxisButton(selectors, 6, PendantButtonSize);
        selectors->addStretch();

        auto *steps = new QHBoxLayout;
        // The id is the bit number: a mask of 5 gives x1 and x100.
        for (int id = 0; id <= 2; ++id) {
            if (cfg.step_mask & (1 << id))
                addStepButton(steps, id, PendantButtonSize);
        }
        // Mode 2 offers no x1000, whatever the step bits say.
        if (m_mode == 1 && (cfg.step_mask & 8))
            addStepButton(steps, 3, PendantButtonSize);
        steps->addStretch();
        column->addLayout(steps);
    }

    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    m_closeButton = squareButton(QStringLiteral("_cancel"), PendantButtonSize);
    // The core object forgets and deletes the popup; the button's own press is delivered first.
    connect(m_closeButton, &QAbstractButton::pressed, this, [] {
        if (ZelCNC *core = zelCore())
            core->hidePendant();
    });
    closeRow->addWidget(m_closeButton);
    column->addLayout(closeRow);
    column->addLayout(labelRow());
    // Comes last because it connects m_wheel, and because wheel signals must find the finished
    // controls.
    finishPendant();
}

// Builds the form placed by a screen description. A missing or non-numeric view counts as 0, the
// rotary selectors. Neither the arrow pad nor the close button is made here.
KPendantWidget::KPendantWidget(QWidget *parent, QXmlStreamAttributes &attributes)
    : KWidget(parent, true)
{
    bool ok = false;
    const int view = attributes.value(QLatin1String("view")).toInt(&ok);
    m_mode = ok ? view : 0;
    const QStringRef axes = attributes.value(QLatin1String("axes"));
    int axesMask = 0;
    const char letters[] = "xyza";
    // Each letter sets its own bit, in any order: "xz" gives 1 + 4 = 5, and so the buttons X and
    // Z. The search is case-sensitive, so "XZ" finds nothing and ends with the default 7, which is
    // x, y and z.
    for (int bit = 0; bit < 4; ++bit) {
        if (axes.contains(QLatin1Char(letters[bit])))
            axesMask |= 1 << bit;
    }
    // A text without any of the letters offers the default axes, as an absent one does.
    if (axesMask == 0)
        axesMask = 7;
    const int buttonSize = pendantSizeAttribute(attributes, "bsize", PendantButtonSize);
    const int wheelSize = pendantSizeAttribute(attributes, "wsize", PendantWheelSize);

    auto *column = new QVBoxLayout(this);
    column->addWidget(makeHandWheel(QStringLiteral("pendant/mpg"), wheelSize));
    auto *selectors = new QHBoxLayout;
    column->addLayout(selectors);
    if (m_mode == 0) {
        addSelectors(selectors);
    } else if (m_mode == 1 || m_mode == 2) {
        addAxisButton(selectors, 0, buttonSize);
        // Bit 3 (a) offers no button in this form.
        for (int id = 1; id <= 3; ++id) {
            if (axesMask & (1 << (id - 1)))
                addAxisButton(selectors, id, buttonSize);
        }
        selectors->addStretch();
        auto *steps = new QHBoxLayout;
        for (int id = 0; id <= 2; ++id)
            addStepButton(steps, id, buttonSize);
        if (m_mode == 1)
            addStepButton(steps, 3, buttonSize);
        steps->addStretch();
        column->addLayout(steps);
    }
    column->addLayout(new QHBoxLayout);
    column->addLayout(labelRow());
    finishPendant();
}

// The popup takes its mode from the core object and its parts from the global configuration; the
// attributes and the item are ignored. Without a core object it opens in mode 0.
QWidget *KPendantWidget::makePopup(QWidget *parent, QXmlStreamAttributes &, KXmlItem *)
{
    const ZelCNC *core = zelCore();
    return new KPendantWidget(parent, core ? core->pendant_view : 0);
}

// The timer is only prepared here; showEvent starts it and hideEvent stops it.
void KPendantWidget::finishPendant()
{
    setFocusPolicy(Qt::NoFocus);
    m_pollTimer = new QTimer(this);
    connect(m_pollTimer, &QTimer::timeout, this, &KPendantWidget::checkWheel);
    connect(m_wheel, &SvgWheel::wheelChanged, this, &KPendantWidget::wheelChanged);
}

// Sets m_wheel, which changeAxis, changeMul and checkWheel use without a null test, so both
// constructors have to call this.
SvgWheel *KPendantWidget::makeHandWheel(const QString &face, int size)
{
    m_wheel = new SvgWheel(this);
    m_wheel->setFocusPolicy(Qt::NoFocus);
    m_wheel->configure(face, QStringLiteral("pendant/mpg-skin"), size, 0, PendantWheelStepAngle,
                       PendantWheelSteps, 1);
    return m_wheel;
}

// The positions serve directly as axis number, with 0 for OFF, and as multiplier index;
// wheelChanged reads them from the selectors again on each movement.
void KPendantWidget::addSelectors(QBoxLayout *row)
{
    m_axisSelector = new SvgWheel(this);
    m_axisSelector->configure(QStringLiteral("pendant/rotary-wafer-axis"),
                              QStringLiteral("pendant/rotary-wafer-axis-skin"),
                              PendantSelectorSize, 0, 30, 7, 0);
    m_multiplierSelector = new SvgWheel(this);
    m_multiplierSelector->configure(QStringLiteral("pendant/rotary-wafer-length"),
                                    QStringLiteral("pendant/rotary-wafer-length-skin"),
                                    PendantSelectorSize, 0, 60, 3, 0);
    // Connected after configure on purpose: changeAxis and changeMul write to labels that labelRow
    // creates later, so a signal during the setup would find none.
    connect(m_axisSelector, &SvgWheel::wheelChanged, this, &KPendantWidget::changeAxis);
    connect(m_multiplierSelector, &SvgWheel::wheelChanged, this, &KPendantWidget::changeMul);
    row->addWidget(m_axisSelector);
    row->addWidget(m_multiplierSelector);
}

KSvgButton *KPendantWidget::squareButton(const QString &skin, int size)
{
    auto *button = new KSvgButton(this, skin, size);
    button->setFixedSize(size, size);
    // The skin it was asked for, which themes and fallbacks do not change.
    button->setObjectName(skin);
    return button;
}

// The group is made with its first button and taken by reference so that the member itself is set.
// The connection belongs inside the test: made per button, it would call the handler several times
// for one press. The id given to the button is what the handler receives as axis or multiplier.
void KPendantWidget::addGroupButton(QButtonGroup *&group, void (KPendantWidget::*chosen)(int),
                                    QBoxLayout *row, const char *skin, int id, int size)
{
    if (!group) {
        group = new QButtonGroup(this);
        connect(group, &QButtonGroup::idPressed, this, chosen);
    }
    KSvgButton *button = squareButton(QLatin1String(skin), size);
    group->addButton(button, id);
    row->addWidget(button);
}

// The id picks the skin as well, so it must be 0 to 6.
void KPendantWidget::addAxisButton(QBoxLayout *row, int id, int size)
{
    addGroupButton(m_axisGroup, &KPendantWidget::changeAxis, row, PendantAxisSkins[id], id, size);
}

// The id must be 0 to 3, the range of the skin table.
void KPendantWidget::addStepButton(QBoxLayout *row, int id, int size)
{
    addGroupButton(m_multiplierGroup, &KPendantWidget::changeMul, row, PendantStepSkins[id], id,
                   size);
}

// Gives null when the mode made no axis buttons, and also when this axis was left out of the row.
KSvgButton *KPendantWidget::axisButton(int id) const
{
    return m_axisGroup ? qobject_cast<KSvgButton *>(m_axisGroup->button(id)) : nullptr;
}

KSvgButton *KPendantWidget::stepButton(int id) const
{
    return m_multiplierGroup ? qobject_cast<KSvgButton *>(m_multiplierGroup->button(id))
                             : nullptr;
}

QHBoxLayout *KPendantWidget::labelRow()
{
    auto *row = new QHBoxLayout;
    m_axisLabel = new SLabel(QStringLiteral("OFF"), this);
    m_multiplierLabel = new SLabel(QStringLiteral("x1"), this);
    row->addWidget(m_axisLabel);
    row->addStretch();
    row->addWidget(m_multiplierLabel);
    return row;
}

// Builds three rows of jog keys. Each key is connected to the core object by its skin name as it
// is created and is kept in m_jogButtons.
QVBoxLayout *KPendantWidget::arrowPad(bool jogA, bool jogB)
{
    auto *pad = new QVBoxLayout;
    pad->setSpacing(0);
    pad->addStretch();
    auto key = [this](QBoxLayout *row, const char *skin) {
        KSvgButton *button = squareButton(QLatin1String(skin), PendantButtonSize);
        pendantConnectJogKey(button, skin);
        m_jogButtons << button;
        row->addWidget(button);
    };
    // The top and bottom rows: three XY keys and Z, then the A and B pairs when asked.
    auto edgeRow = [&](const char *const (&skins)[6]) {
        auto *row = new QHBoxLayout;
        for (int i = 0; i < 4; ++i)
            key(row, skins[i]);
        if (jogA)
            key(row, skins[4]);
        if (jogB)
            key(row, skins[5]);
        row->addStretch();
        pad->addLayout(row);
    };
    // The order matters to edgeRow: entries 0 to 3 are placed in every case, entry 4 only with the
    // A axis and entry 5 only with the B axis.
    static const char *const PendantUpperSkins[6] = {"arrow-up-left", "arrow-up", "arrow-up-right",
                                                     "arrow-z+",      "arrow-a+", "arrow-b+"};
    static const char *const PendantLowerSkins[6] = {"arrow-down-left", "arrow-down",
                                                     "arrow-down-right", "arrow-z-",
                                                     "arrow-a-",         "arrow-b-"};
    edgeRow(PendantUpperSkins);

    auto *middle = new QHBoxLayout;
    key(middle, "arrow-left");
    middle->addSpacing(56);
    key(middle, "arrow-right");
    middle->addSpacing(jogA ? 150 : 60);
    middle->addStretch();
    pad->addLayout(middle);

    edgeRow(PendantLowerSkins);
    pad->addStretch();
    return pad;
}

// Turns a wheel position into a signed step and sends the new running count. changeAxis and
// changeMul call it without a movement, so a step of 0 is sent too and carries the new choice to
// the core object.
void KPendantWidget::wheelChanged(int position)
{
    // The remainder keeps the sign in C++, so it is lifted into 0 to 99: 103 becomes 3, and -2
    // becomes 98.
    int p = position % PendantWheelSteps;
    if (p < 0)
        p += PendantWheelSteps;
    // The position is stored before any of the returns below. Otherwise, turns made with the axis
    // at OFF, or mirrored from hardware, would be added to the first step sent afterwards.
    const int previous = m_lastPosition;
    m_lastPosition = p;
    // A hardware wheel moved its axis itself: its mirrored turn only moves the drawing.
    if (m_mirroring)
        return;
    // With rotary selectors their positions decide and overwrite the stored choice; with buttons
    // m_axis holds the last one pressed. Axis 0 sends nothing in either form.
    if (m_axisSelector) {
        if (m_axisSelector->position() == 0)
            return;
        m_axis = m_axisSelector->position();
        m_multiplier = m_multiplierSelector->position();
    } else if (m_axis == 0) {
        return;
    }
    // A whole turn, which a drag across the wheel's seam reports, is no movement.
    int d = p - previous;
    // Takes the shorter way round: from 98 to 3 the difference is -95, which becomes +5, and from
    // 3 to 98 it is 95, which becomes -5. Exactly half a turn counts as -50.
    if (d >= PendantWheelSteps / 2)
        d -= PendantWheelSteps;
    else if (d < -PendantWheelSteps / 2)
        d += PendantWheelSteps;
    // The count wraps at 16 bits in both directions: 65535 plus 2 gives 1, and 0 minus 1 gives
    // 65535.
    m_total = quint16(m_total + d);
    if (ZelCNC *core = zelCore())
        core->soft_pendant_wheel.parseData(quint8(m_axis), quint8(m_multiplier), m_total);
}

// The last call passes the wheel's present position through wheelChanged, so that the core object
// learns of a new axis without waiting for a turn. A number outside 0 to 6 leaves the label as it
// was.
void KPendantWidget::changeAxis(int a)
{
    m_axis = a;
    if (a == 0)
        m_axisLabel->setText(QStringLiteral("OFF"));
    else if (a >= 1 && a <= 6)
        m_axisLabel->setText(tr("Axis") + QLatin1String(PendantAxisLabelTails[a - 1]));
    wheelChanged(m_wheel->position() + m_wheel->offset());
}

// The new multiplier reaches the core object at once in the same way, provided an axis is chosen.
void KPendantWidget::changeMul(int a)
{
    m_multiplier = a;
    if (a >= 0 && a <= 3)
        m_multiplierLabel->setText(QLatin1String(PendantMultiplierTexts[a]));
    wheelChanged(m_wheel->position() + m_wheel->offset());
}

// Moves the drawn wheel rather than the count; the count follows through the wheel's own signal,
// so a button step and a turn by mouse are handled alike.
void KPendantWidget::changeWheel(int steps)
{
    if (m_wheel)
        m_wheel->moveStep(steps);
}

void KPendantWidget::incWheel()
{
    changeWheel(1);
}

void KPendantWidget::decWheel()
{
    changeWheel(-1);
}

// Runs on each timer tick and compares every hardware wheel with the count last seen for its
// number.
void KPendantWidget::checkWheel()
{
    ZelCNC *core = zelCore();
    if (!core)
        return;
    for (unsigned number = 0; number < PendantHardWheels; ++number) {
        const ZelPendant *hard = core->pendantHard(number);
        if (!hard)
            continue;
        const auto last = m_lastHardCounts.find(number);
        // A wheel that came after the show starts from its count, without a turn.
        if (last == m_lastHardCounts.end()) {
            m_lastHardCounts.insert(number, hard->last_count);
            continue;
        }
        if (hard->last_count == *last)
            continue;
        // Widened to 64 bits before the subtraction, then limited to what moveStep takes: a change
        // of 4000000000 would be passed on as 2147483647.
        const qint64 change = qint64(hard->last_count) - qint64(*last);
        *last = hard->last_count;
        // The flag must enclose the call, since moveStep leads to wheelChanged; without it the
        // turn would be sent to the core object as a movement of the soft wheel as well.
        m_mirroring = true;
        m_wheel->moveStep(int(qBound<qint64>(INT_MIN, change, INT_MAX)));
        m_mirroring = false;
    }
}

// Takes the present counts as the starting point, so turns made while the widget was hidden are
// not replayed on the drawing.
void KPendantWidget::takeHardwareCounts()
{
    m_lastHardCounts.clear();
    ZelCNC *core = zelCore();
    if (!core)
        return;
    for (unsigned number = 0; number < PendantHardWheels; ++number) {
        if (const ZelPendant *hard = core->pendantHard(number))
            m_lastHardCounts.insert(number, hard->last_count);
    }
}

void KPendantWidget::showEvent(QShowEvent *event)
{
    KWidget::showEvent(event);
    // Starting the timer before the counts are taken does no harm: its first tick comes from the
    // event loop, after this method has returned.
    m_pollTimer->start(PendantPollMs);
    ZelCNC *core = zelCore();
    if (core && core->pendant_view_reinit != 0)
        changeAxis(0);
    takeHardwareCounts();
}

void KPendantWidget::hideEvent(QHideEvent *event)
{
    m_pollTimer->stop();
    KWidget::hideEvent(event);
}

// The key is left to the parent, which also gets the focus, so that the keys after it go there
// directly.
void KPendantWidget::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
    if (!isHidden() && parentWidget())
        parentWidget()->setFocus();
}

void KPendantWidget::mousePressEvent(QMouseEvent *event)
{
    // Presses on the wheels and buttons are theirs; a label's reaches here and is no drag.
    if (childAt(event->pos())) {
        event->ignore();
        return;
    }
    // Remembers where the widget was grabbed, in its own coordinates, as the fixed point of the
    // drag.
    m_dragX = event->pos().x();
    m_dragY = event->pos().y();
    m_moving = true;
    event->accept();
}

void KPendantWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Without a drag begun in mousePressEvent, a move is passed on and the widget stays put.
    if (!m_moving) {
        event->ignore();
        return;
    }
    // Shifts the widget by the pointer's distance from the grab point: grabbed at (10, 20) with
    // the pointer now at (15, 18), it moves by (5, -2). That brings the grab point back under the
    // pointer, so the stored point needs no update.
    move(pos() + event->pos() - QPoint(m_dragX, m_dragY));
}

void KPendantWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_moving = false;
    event->accept();
}
