/*
 * Overlays a live scope with editors for the height control's parameters. The constructor builds
 * the scope first and the editors as its siblings, and resizeEvent places them all by hand.
 * showEvent loads the parameter editors from the core object; a finished edit in one of them runs
 * updateTHC, which writes all five parameters back to the core and on to the controller. The range
 * and offset editors act on the scope alone.
 */
#include <screen/thcscope.h>

#include <core/kitemregistryhost.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/zelscope.h>

#include <QBoxLayout>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QXmlStreamAttributes>

namespace {

// Semicolon-separated sources, used when the item has no "sources" attribute.
const QString DefaultSources = QStringLiteral("thc-reference;thc-sensor;cnc-gvariable-8701");
constexpr int EditorWidth = 60;
constexpr int ScopeButtonSide = 30;
// G-variables of the height control: alarm reference and difference, low speed.
constexpr int AlarmReferenceVariable = 7594;
constexpr int AlarmDifferenceVariable = 7595;
constexpr int LowSpeedVariable = 9795;

QSpinBox *spinBox(QWidget *parent, int min, int max, int value)
{
    auto *box = new QSpinBox(parent);
    // The range must come before the value: a new spin box ends at 99, so a value of 300 set first
    // would be cut to 99.
    box->setRange(min, max);
    box->setValue(value);
    box->setFixedWidth(EditorWidth);
    return box;
}

} // namespace

THCScope::THCScope(QWidget *parent, KXmlItem *item_) : ZelItemsWidget(parent, item_)
{
    qDebug() << "THCScope::THCScope" << (item_ ? item_->attribute(QStringLiteral("name")) : QString());
    const auto itemAttribute = [item_](const char *attributeName) {
        return item_ ? item_->attribute(QLatin1String(attributeName)) : QString();
    };
    if (boxLayout) {
        boxLayout->setSpacing(0);
        boxLayout->setContentsMargins(0, 0, 0, 0);
    }

    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("name"), QStringLiteral("thcscope"));
    attributes.append(QStringLiteral("exclusive"), QStringLiteral("yes"));
    // Matches the starting values 0 and 300 of the minimum and maximum editors below, which send
    // nothing to the scope until one changes.
    attributes.append(QStringLiteral("yrange"), QStringLiteral("0:300"));
    const QString sources = itemAttribute("sources");
    attributes.append(QStringLiteral("source"), sources.isEmpty() ? DefaultSources : sources);
    attributes.append(QStringLiteral("sampling"), QStringLiteral("50"));
    attributes.append(QStringLiteral("Ky"), QStringLiteral("#VARC:#VARC:#VARC:#VARC"));
    // Created before the button, editors and captions: later siblings stack above earlier ones,
    // and the scope covers the whole panel.
    scope = new ZelScope(this, attributes);
    if (boxLayout)
        boxLayout->addWidget(scope, 1);

    static const char *const offsets[] = {"K00", "K01", "K02"};
    for (int i = 0; i < 3; ++i) {
        // A missing or non-numeric attribute fails the conversion and leaves the scope's own
        // offset in place.
        bool ok = false;
        const double k0 = itemAttribute(offsets[i]).toDouble(&ok);
        if (!ok)
            continue;
        scope->offset[i] = k0;
        if (i == 2)
            qDebug() << "UScope->setK0(2,k0);" << k0;
    }

    allButton = new KSvgButton(this, nullptr);
    allButton->setSkin(QStringLiteral("button-all"), false);
    allButton->setFixedSize(ScopeButtonSide, ScopeButtonSide);
    connect(allButton, &QAbstractButton::pressed, this, &THCScope::toggleAll);

    minimum = spinBox(this, 0, 1000, 0);
    maximum = spinBox(this, 0, 1000, 300);
    controlOffset = spinBox(this, 0, 1000, 0);
    proportional = spinBox(this, -10000, 10000, 0);
    integral = spinBox(this, -10, 10, 0);
    kerfVoltage = spinBox(this, 0, 100000, 0);
    slow = spinBox(this, 0, 300, 0);
    delay = new QDoubleSpinBox(this);
    // Also sets the starting value: the default 0 lies below the range and becomes 0.1.
    delay->setRange(0.1, 5.0);
    delay->setDecimals(1);
    delay->setFixedWidth(EditorWidth);
    // editingFinished comes on Enter or loss of focus, not on setValue, so filling the editors in
    // showEvent writes nothing back.
    for (QSpinBox *editor : {proportional, integral, kerfVoltage, slow})
        connect(editor, &QSpinBox::editingFinished, this, &THCScope::updateTHC);
    connect(delay, &QDoubleSpinBox::editingFinished, this, &THCScope::updateTHC);

    // The order must match the parameters list in resizeEvent, which pairs captions and editors by
    // index.
    for (const char *caption : {"PID P", "PID I", "^ U", "Slow", "Delay"}) {
        auto *label = new QLabel(QString::fromLatin1(caption), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette colours = label->palette();
        colours.setColor(QPalette::All, QPalette::WindowText, Qt::white);
        label->setPalette(colours);
        QFont font = label->font();
        font.setWeight(75);
        label->setFont(font);
        label->setFixedWidth(EditorWidth);
        labels.append(label);
    }

    // Connected after the starting values are set, so construction triggers neither slot and an
    // offset from "K02" stays until the operator changes controlOffset.
    connect(minimum, QOverload<int>::of(&QSpinBox::valueChanged), this, &THCScope::setRange);
    connect(maximum, QOverload<int>::of(&QSpinBox::valueChanged), this, &THCScope::setRange);
    connect(controlOffset, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &THCScope::setCtlOffset);

    // The panel's own references start again: a later fill places nothing in the box layout.
    ZelItemsWidget::init();

    if (itemAttribute("hidden") == QLatin1String("1")) {
        qDebug() << "ThcScope---Hidden???";
        hide();
    }
}

// Everything the button toggles. The button itself is left out, since hiding it would leave no way
// to bring the editors back.
QList<QWidget *> THCScope::editors() const
{
    QList<QWidget *> widgets{minimum, maximum,     controlOffset, proportional,
                             integral, kerfVoltage, slow,          delay};
    for (QLabel *label : labels)
        widgets.append(label);
    return widgets;
}

void THCScope::toggleAll()
{
    // One editor stands for all, so after a press they share one state even if they differed
    // before.
    const bool show = minimum->isHidden();
    for (QWidget *widget : editors())
        widget->setVisible(show);
}

void THCScope::setRange(int)
{
    // Either editor may have sent the signal, so both values are read and the argument is ignored.
    scope->changeZoom(minimum->value(), maximum->value());
}

void THCScope::setCtlOffset(int value)
{
    // The same entry that the "K02" attribute fills; the editor's value replaces it rather than
    // adding to it.
    scope->offset[2] = value;
}

void THCScope::updateTHC()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    const int p = proportional->value();
    const int i = integral->value();
    const int u = kerfVoltage->value();
    const int s = slow->value();
    const double d = delay->value();

    cnc->thc_p_neg = p;
    cnc->thc_p_pos = p;
    cnc->thc_i_neg = i;
    cnc->thc_i_pos = i;
    cnc->setGVariable(AlarmReferenceVariable, u);
    cnc->setGVariable(AlarmDifferenceVariable, u);
    {
        // Holds the lock for this one assignment only, so it is free again before the calls below.
        QMutexLocker lock(&cnc->plcEventsLock);
        cnc->thc_low_speed_percent = s;
    }
    cnc->setGVariable(LowSpeedVariable, s);
    cnc->thc_on_delay = d;
    // Every finished edit also sets the enabled state to 1, even if no number changed, because
    // leaving an editor is enough to get here.
    cnc->setPItem(QStringLiteral("plc-var-thc-enabled"), 1.0);
    static_cast<KItemRegistryHost *>(cnc)->setThcEnabled(1);
    cnc->addItem(QStringLiteral("thc-low-speed"), s);
    if (KXmlItem *kerf = cnc->addItem(QStringLiteral("thc-kerf-detection"), 0)) {
        kerf->setAttribute(QStringLiteral("ref"), u);
        cnc->setGVariable(AlarmReferenceVariable, u);
        kerf->setAttribute(QStringLiteral("diff"), u);
        cnc->setGVariable(AlarmDifferenceVariable, u);
    }

    // One variable at a time: 16 and 17 the gains of both sides, 18 and 19 the integral gains;
    // negative gains as two's complement.
    const auto send = [cnc](unsigned mask, int value) {
        // Keeps the low 16 bits: -5 becomes 0xFFFB, or 65531. The editors' limits, at most 10000
        // either way, fit a signed 16-bit word.
        unsigned short word = quint16(value & 0xFFFF);
        cnc->setZelSlaveVariables(ZelCNC::ThcSlave, 0, mask, &word);
    };
    // Each mask has a single bit set, 0x10000 being bit 16, to go with the single word passed.
    send(0x10000, p);
    cnc->setItem(QStringLiteral("thc-pid-proportional-pos"), double(p));
    cnc->thc_p_neg = p;
    send(0x20000, p);
    cnc->setItem(QStringLiteral("thc-pid-proportional-neg"), double(p));
    send(0x40000, i);
    cnc->setItem(QStringLiteral("thc-pid-integral-pos"), double(i));
    send(0x80000, i);
    cnc->setItem(QStringLiteral("thc-pid-integral-neg"), double(i));
    cnc->addItem(QStringLiteral("thc-turn-on-delay"), d);
    // The configuration calls come last, when the members, variables and items above already hold
    // the new values.
    cnc->sendTHC_OnDelay(d);
    cnc->sendHControlConfig();
    cnc->thcConfigure();
}

void THCScope::showEvent(QShowEvent *event)
{
    qDebug() << "THCScope::showEvent(QResizeEvent*)";
    scope->setLog(QStringLiteral("thc-log"));
    if (ZelCNC *cnc = zelCore()) {
        // The positive side stands for both, as updateTHC writes them equal. The editors clamp
        // what they are given, so a delay of 0 shows as 0.1. The voltage is truncated while the
        // low speed is rounded.
        proportional->setValue(cnc->thc_p_pos);
        integral->setValue(cnc->thc_i_pos);
        kerfVoltage->setValue(int(cnc->thc_kerf_diff));
        slow->setValue(iround(cnc->thc_low_speed_percent));
        delay->setValue(cnc->thc_on_delay);
    }
    ZelItemsWidget::showEvent(event);
}

void THCScope::hideEvent(QHideEvent *event)
{
    // Undoes the log name set in showEvent, so the name is in place only between a show and the
    // next hide.
    scope->setLog(QString());
    ZelItemsWidget::hideEvent(event);
}

void THCScope::resizeEvent(QResizeEvent *event)
{
    // Calls QWidget's handler directly, not that of ZelItemsWidget; the positions are all set
    // below.
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int row = proportional->height();
    scope->move(0, 0);
    scope->setFixedSize(w, h);
    allButton->move(0, h - ScopeButtonSide);
    // The range editors sit at the matching ends of the value axis: minimum at the bottom right,
    // maximum at the top right.
    minimum->move(w - minimum->width(), h - minimum->height());
    maximum->move(w - maximum->width(), 0);
    controlOffset->move(w - controlOffset->width(), h / 2);
    const QList<QWidget *> parameters{proportional, integral, kerfVoltage, slow, delay};
    for (int k = 0; k < parameters.size(); ++k) {
        // With a width of 800 the editors start at 660 and the captions at 600. Captions are 60
        // wide and right-aligned, so each ends where its editor begins.
        parameters.at(k)->move(w - 140, k * row);
        labels.at(k)->move(w - 200, k * row);
    }
}
