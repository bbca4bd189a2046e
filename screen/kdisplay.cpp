/*
 * Builds the on-screen display of one profile item and keeps it in step with the machine value.
 * The item's kind, fixed in the constructor, selects the child widgets and later steers every
 * update. Values enter through setValue(), which filters and throttles them before they reach a
 * child; for the plain number kinds composeText() does the scaling and formatting. Text typed by
 * the operator comes back through validateData(), which undoes the scaling and writes to the core
 * object. showEvent() reads the value afresh, so a display that was hidden catches up.
 */
#include <screen/hmistyle.h>
#include <screen/k2display.h>
#include <screen/kcombobox.h>
#include <screen/kdisplay.h>
#include <screen/keditxmlitem.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgdisplay.h>
#include <screen/numberformat.h>
#include <screen/screenshared.h>
#include <screen/widgetattributes.h>

#include <core/getformat.h>
#include <core/gui/displayattributes.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <core/version.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>

#include <QDebug>
#include <QLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSlider>
#include <cmath>

// Stands for "nothing shown yet". It lies far from ordinary readings, so the first value offered
// passes the tolerance test in setValue(): a first 0 differs by 999999.
static const double NoDisplayValue = -999999.0;
static const int GVarJogOverride = 7074;

// Halves up, as the integer formats round.
static double roundHalfUp(double v)
{
    // Differs from std::round() for negative halves: -2.5 gives -2 here, not -3. Positive 2.5
    // gives 3 either way.
    return std::floor(v + 0.5);
}

// A decimal integer, else `fallback`.
static int decimalInt(const QString &text, bool *ok = nullptr)
{
    bool parsed = false;
    const int v = text.toInt(&parsed, 10);
    if (ok)
        *ok = parsed;
    // Text that is no number gives 0, so a caller that must tell it from a real 0 has to pass ok.
    return parsed ? v : 0;
}

// The text kinds whose non-forced updates the display response period throttles.
static bool isThrottled(int kind)
{
    return kind == KXmlItem::show_display || kind == KXmlItem::show_kdisplay ||
           kind == KXmlItem::show_bdisplay || kind == KXmlItem::show_b2display;
}

// The type attribute overrides the item's ShowType for these two types; any other type text leaves
// ShowType in charge.
int KDisplay::displayKind(const KXmlItem *item)
{
    const QString type = item->attribute(QStringLiteral("type"));
    if (type == QLatin1String("label"))
        return KXmlItem::show_label;
    if (type == QLatin1String("combo-numpad"))
        return KXmlItem::show_combonumpad;
    return item->ShowType;
}

static bool isEditKind(int kind)
{
    return kind == KXmlItem::show_kdisplay || kind == KXmlItem::show_bdisplay ||
           kind == KXmlItem::show_b2display;
}

KDisplay::KDisplay(QWidget *parent, KXmlItem *item) : QWidget(parent), KDisplayBase(item)
{
    if (!HMIStyle.isEmpty())
        setStyleSheet(HMIStyle);
    updateTimer.start();
    value = NoDisplayValue;
    minimum = 0;
    maximum = 0;
    if (!item)
        return;
    kind = displayKind(item);
    // The item holds a single back pointer, so a later display of the same item takes it over. The
    // destructor therefore clears it only while it still points to this object.
    item->Display = this;
    double deviation = 0;
    // The smallest change that setValue() shows at once; 0.1 when the attribute is missing or not
    // a number.
    tolerance =
        readDouble(item->attribute(QStringLiteral("deviation")), deviation) ? deviation : 0.1;
    const QString message = item->message();
    if (!message.isEmpty()) {
        caption = new QLabel(message, this);
        parseLabelAttributes(caption, item);
    }

    const QString name = item->attribute(QStringLiteral("name"));
    switch (kind) {
    case KXmlItem::show_led:
    case KXmlItem::show_meter:
        imageDisplay = new KSvgDisplay(this, item);
        parseLedDisplay(item);
        return;
    case KXmlItem::show_display:
    case KXmlItem::show_timedisplay:
    case KXmlItem::show_radiodisplay:
    case KXmlItem::show_radio2display:
    case KXmlItem::show_kdisplay:
    case KXmlItem::show_bdisplay:
    case KXmlItem::show_b2display:
        valueLabel = new KLabel(this, item);
        // Only the edit kinds accept typing, and their text goes to validateData(). The other
        // label kinds share the setup but stay without that connection.
        if (isEditKind(kind)) {
            valueLabel->readOnly = false;
            connect(valueLabel, &KLabel::dataChanged, this, &KDisplay::validateData);
        }
        parseDisplayAttributes(valueLabel, item);
        checkStaticDisplay(name);
        parseOrientation(item);
        return;
    case KXmlItem::show_kspinbox:
    case KXmlItem::show_kspinbox2:
    case KXmlItem::show_combonumpad:
        if (kind == KXmlItem::show_kspinbox2) {
            auto *pair = new K2Display(this, nullptr);
            connect(pair, &KLabel::dataChanged, this, &KDisplay::validateData);
            valueLabel = pair;
        } else {
            // The label is made without an item here, unlike in the display kinds above; the
            // buttons beside it receive the item. A combo-numpad gets the right button alone.
            valueLabel = new KLabel(this, nullptr);
        }
        valueLabel->setAlignment(Qt::AlignCenter);
        if (kind != KXmlItem::show_combonumpad)
            leftButton = new KSvgButton(this, item);
        rightButton = new KSvgButton(this, item);
        parseDisplayAttributes(valueLabel, item);
        parseOrientation(item);
        return;
    case KXmlItem::show_kcombobox:
        comboBox = new KComboBox(this, item);
        parseWidgetAttributes(comboBox, item);
        checkStaticDisplay(name);
        parseOrientation(item);
        return;
    case KXmlItem::show_hotslider:
        parseSliderAttributes(item);
        formatKind = format_slider;
        break;
    case KXmlItem::show_progressbar:
        progressBar = new QProgressBar(this);
        progressBar->setMinimum(0);
        buildProgressBar();
        progressBar->setValue(0);
        formatKind = format_progress;
        break;
    case KXmlItem::show_label:
        if (caption)
            parseDisplayAttributes(caption, item);
        break;
    default:
        qDebug() << "(1)KDisplay::Unrecognized type:" << kind << name
                 << item->attribute(QStringLiteral("type"))
                 << item->attribute(QStringLiteral("where"))
                 << item->attribute(QStringLiteral("position"));
        break;
    }
    // Reached by the kinds that break out of the switch. Those that return have already been
    // through parseLedDisplay() or parseOrientation().
    boxLayout();
}

KDisplay::~KDisplay()
{
    if (item && item->Display == this)
        item->Display = nullptr;
}

void KDisplay::buildProgressBar()
{
    // A missing or non-numeric maximum gives 0, and with the minimum also 0 Qt draws a busy
    // indicator. In the format, "%v" is Qt's placeholder for the current value: prefix "P " and
    // suffix " bar" show 40 as "P 40 bar". updateView() calls this again, so edited attributes
    // take effect.
    progressBar->setMaximum(decimalInt(item->attribute(QStringLiteral("max"))));
    progressBar->setFormat(item->attribute(QStringLiteral("prefix")) + QStringLiteral("%v") +
                           item->attribute(QStringLiteral("suffix")));
    barParseAttributes(progressBar, item);
    progressBar->setOrientation(item->attribute(QStringLiteral("bar-orientation")) ==
                                        QLatin1String("vertical")
                                    ? Qt::Vertical
                                    : Qt::Horizontal);
}

void KDisplay::init()
{
    value = NoDisplayValue;
    minimum = 0;
    maximum = 0;
    tolerance = 0.0005;
    formatKind = format_integer;
    slider = nullptr;
    caption = nullptr;
    valueLabel = nullptr;
    imageDisplay = nullptr;
}

bool KDisplay::IsVisible()
{
    return isVisible();
}

void KDisplay::setRange(double min, double max, bool flag)
{
    KDisplayBase::setRange(min, max, flag);
}

void KDisplay::setKText(QString text)
{
    // The text is kept even while the display is hidden, and showEvent() puts it up when no value
    // can be read. The qualified QLabel call bypasses any setText() of the label's own class, and
    // a label with password echo is left untouched.
    displayText = text;
    if (isVisible() && valueLabel && !valueLabel->passwordEcho)
        valueLabel->QLabel::setText(text);
}

QString KDisplay::ktext()
{
    return displayText;
}

void KDisplay::checkStaticDisplay(QString name)
{
    QString text;
    if (name == QLatin1String("display-zelcnc-version"))
        text = getVersion().replace(QStringLiteral("Ver"), tr("Version"));
    else if (name == QLatin1String("display-zelcnc-version-n"))
        text = getVersionN();
    else
        return;
    displayText = text;
    if (isVisible() && valueLabel && !valueLabel->passwordEcho)
        valueLabel->QLabel::setText(text);
    // From here on composeText() returns to this method instead of formatting a number, so a
    // numeric update cannot overwrite the version text. Names other than the two above leave the
    // format as it was.
    formatKind = format_static;
}

void KDisplay::setValue(double x, bool forced)
{
    const double d = std::fabs(x - value);
    // Catches a value that has settled within the tolerance. With 10 shown and a tolerance of 0.1,
    // a first 10.05 is held back, but a second 10.05 in a row is shown. The comparison has to come
    // before offeredValue is overwritten.
    const bool atRest = x == offeredValue && d > 0;
    offeredValue = x;
    // A value of practically zero passes despite the tolerance, so a display at 0.05 does not stay
    // there once the reading has dropped to 0.
    if (!(d >= tolerance || (d > 0 && std::fabs(x) < 1e-6) || forced || atRest)) {
        updateTimer.restart();
        return;
    }
    // A throttled value is dropped without being stored in `value` and without restarting the
    // timer, so the next offer still counts as a change and gets through once the period is over.
    // With a period of 100 ms, a change arriving 60 ms after the last restart waits for a later
    // call. Forced updates skip this.
    if (isThrottled(kind) && !forced) {
        const ZelCNC *core = zelCore();
        const int period = core ? core->display_response_period : 100;
        if (updateTimer.elapsed() < period)
            return;
    }
    updateTimer.restart();
    value = x;

    switch (kind) {
    case KXmlItem::show_led:
    case KXmlItem::show_meter:
        if (imageDisplay)
            imageDisplay->setValue(x);
        break;
    case KXmlItem::show_display:
    case KXmlItem::show_kspinbox:
    case KXmlItem::show_kspinbox2:
    case KXmlItem::show_combonumpad:
        composeText(x);
        break;
    case KXmlItem::show_progressbar:
        if (progressBar) {
            // Limited before it becomes an int: a value beyond the int range stays in range.
            double n = roundHalfUp(item->getK() * x);
            // NaN has to be caught first: comparisons with it are false, so the bound below could
            // not be relied on, and converting it to int is undefined.
            if (std::isnan(n))
                n = progressBar->minimum();
            n = qBound(double(progressBar->minimum()), n, double(progressBar->maximum()));
            progressBar->setValue(int(n));
            progressBar->update();
        }
        break;
    case KXmlItem::show_timedisplay:
        if (valueLabel)
            displayText = valueLabel->updateTime(x);
        break;
    case KXmlItem::show_radio2display:
        // Drawing is skipped while hidden. When the display appears, showEvent() reads the value
        // again and forces it through.
        if (!isVisible())
            break;
        Q_FALLTHROUGH();
    case KXmlItem::show_radiodisplay:
        if (valueLabel)
            displayText = valueLabel->updateRadio(x);
        break;
    case KXmlItem::show_kdisplay:
    case KXmlItem::show_bdisplay:
    case KXmlItem::show_b2display: {
        if (!valueLabel)
            break;
        // The edit kinds scale by K before choosing a radio text, whereas the two radio kinds
        // above pass x on unscaled.
        const double v = item->getK() * x;
        if (!valueLabel->radioTexts.isEmpty()) {
            valueLabel->updateRadio(v);
        } else {
            QString text = QString::number(v, 'f', 12);
            truncateValue(text);
            valueLabel->updateItem(text);
        }
        break;
    }
    default:
        qDebug().nospace() << "KDisplay::setValue(" << x << "): Unknown Type=" << kind;
        break;
    }
}

void KDisplay::composeText(double x)
{
    const QString name = item->attribute(QStringLiteral("name"));
    QString format = getFormat(item);
    // The S-variable displays are exempt because their text arrives ready-made through setKText().
    // Any other item without a format is logged and falls back to "%f".
    if (format.isEmpty() && !name.contains(QLatin1String("display-cnc-svariable-"))) {
        qDebug() << "Format field is empty for item" << name
                 << item->attribute(QStringLiteral("address")) << item->message() << formatKind;
        format = QStringLiteral("%f");
    }
    double offset = 0;
    if (!readDouble(item->attribute(QStringLiteral("offset")), offset))
        offset = 0;
    // The offset is added before scaling: x = 10 with offset 2 and K = 0.5 shows 6.
    double v = (x + offset) * item->getK();

    QString text;
    switch (formatKind) {
    case format_integer:
        text = formatNumber(format, roundHalfUp(v));
        break;
    case format_fixed: {
        static const struct {
            const char *precision;
            double scale;
        } Decimals[] = {{".1f", 10}, {".2f", 100}, {".3f", 1000}, {".4f", 10000}};
        for (const auto &d : Decimals) {
            // Rounding to the format's own number of decimals first sends halves away from zero:
            // with ".2f", 0.125 becomes 12.5, then 13, then 0.13. A format with a different
            // precision goes to formatNumber() unrounded.
            if (format.contains(QLatin1String(d.precision))) {
                v = std::round(v * d.scale) / d.scale;
                break;
            }
        }
        text = formatNumber(format, v);
        break;
    }
    case format_text:
    case format_static:
        checkStaticDisplay(name);
        return;
    case format_list:
        // A list picks its text from the raw x, without offset, K, prefix or suffix.
        if (isVisible() && valueLabel)
            displayText = valueLabel->updateRadio(x);
        return;
    default:
        qDebug() << "unknown KDisplay::stype=" << kind;
        return;
    }
    const QString suffix = item->attribute(QStringLiteral("suffix"));
    const QString prefix = item->attribute(QStringLiteral("prefix"));
    if (!suffix.isEmpty())
        text += suffix;
    if (!prefix.isEmpty())
        text.prepend(prefix);
    setText(text);
}

// Finds the source of the value from the item's name and returns whether it could; showEvent()
// falls back to the stored text on false. Numbers are forced, so neither tolerance nor throttle
// holds them back. The specific prefixes must be tested before the general "display-", or
// "display-gvariable-7080" would be looked up as an item called "gvariable-7080".
bool KDisplay::updateValue()
{
    if (!item)
        return false;
    const QString name = item->attribute(QStringLiteral("name"));
    ZelCNC *core = zelCore();
    if (!core)
        return false;
    bool ok = false;
    if (name.startsWith(QLatin1String("display-gvariable")) ||
        name.startsWith(QLatin1String("display-cnc-gvariable"))) {
        QString rest = name;
        rest.remove(QStringLiteral("display-cnc-gvariable"));
        rest.remove(QStringLiteral("display-gvariable"));
        // Either separator is accepted, once. Base 0 then allows hexadecimal, so
        // "display-gvariable:0x10" reads variable 16.
        if (rest.startsWith(QLatin1Char(':')) || rest.startsWith(QLatin1Char('-')))
            rest.remove(0, 1);
        const int n = rest.toInt(&ok, 0);
        if (ok)
            setValue(core->getFVariable(n), true);
        return ok;
    }
    if (name.startsWith(QLatin1String("display-sgvariable-")) ||
        name.startsWith(QLatin1String("display-svariable-")) ||
        name.startsWith(QLatin1String("display-cnc-svariable-"))) {
        QString rest = name;
        rest.remove(QStringLiteral("display-sgvariable-"));
        rest.remove(QStringLiteral("display-svariable-"));
        rest.remove(QStringLiteral("display-cnc-svariable-"));
        const int n = rest.toInt(&ok, 0);
        if (ok)
            setKText(core->getSVariable(n));
        return ok;
    }
    if (name == QLatin1String("display-motion-overspeed")) {
        setValue(core->getItemValue(QStringLiteral("motion-overspeed")), true);
        return true;
    }
    if (name.startsWith(QLatin1String("display-"))) {
        // The 8 is the length of "display-". The version displays of a plain display kind also
        // come this way: the number read is ignored, since composeText() sees format_static and
        // puts the version text up again.
        setValue(core->getItemValue(name.mid(8)), true);
        return true;
    }
    return false;
}

bool KDisplay::showInitialValue()
{
    return updateValue();
}

void KDisplay::selfUpdate()
{
    if (valueLabel)
        valueLabel->selfUpdate();
}

void KDisplay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const bool found = updateValue();
    // Visibility is already set when the show event arrives, so setKText() inside updateValue()
    // reaches the label. This line serves the names that updateValue() could not resolve.
    if (valueLabel && !found && !displayText.isEmpty() && !valueLabel->passwordEcho)
        valueLabel->QLabel::setText(displayText);
    if (ZelCNC *core = zelCore()) {
        bool ok = false;
        const int number =
            core->attributeNumberToInt(item->attribute(QStringLiteral("number")), &ok);
        if (ok)
            item->Number = number;
    }
}

void KDisplay::validateData(QString data)
{
    // Input that does not read as a number is ignored and nothing is written.
    double v = 0;
    if (!readDouble(data, v))
        return;
    double k = item->getK();
    QString target = item->attribute(QStringLiteral("edit"));
    // An explicit "edit" target may bring its own factor in "Kedit" and otherwise keeps the item's
    // K. Without one, the target is the item's name minus "display-".
    if (!target.isEmpty()) {
        double kedit = 0;
        if (readDouble(item->attribute(QStringLiteral("Kedit")), kedit))
            k = kedit;
    } else {
        target = item->attribute(QStringLiteral("name"));
        if (target.startsWith(QLatin1String("display-")))
            target.remove(0, 8);
    }
    // With nothing to write to, the entry stays local. setKText() comes after setValue(), so the
    // text as typed is what remains stored.
    if (target.isEmpty()) {
        setValue(v, true);
        setKText(data);
        emit signalValueChanged();
        return;
    }
    ZelCNC *core = zelCore();
    if (!core)
        return;
    // Undoes the display's factor: with K = 60 an entry of 120 writes 2.
    double w = v / k;
    const double asked = w;
    static const QString GVariable = QStringLiteral("cnc-gvariable-");
    bool number = false;
    // Decimal only, unlike updateValue(). A suffix that does not parse leaves `number` false, and
    // the target is then handled as an ordinary item.
    const int n =
        target.startsWith(GVariable) ? target.mid(GVariable.size()).toInt(&number, 10) : 0;
    if (target.startsWith(QLatin1String("plc-var-"))) {
        core->setPItem(target, w);
        return;
    }
    if (target == QLatin1String("jog-overspeed")) {
        // The new override is stored before the pendant call that follows it.
        core->setVariable(GVarJogOverride, w);
        core->sendHardPendantOverspeed();
    } else if (number) {
        core->setGVariable(n, w);
    } else {
        core->updateItem(target, w, false);
    }
    if (std::fabs(value - w) > 1e-4) {
        // Recording the written value here means that a later unforced setValue() with the same
        // number sees no difference and does not redraw.
        value = w;
        emit signalValueChanged();
    }
    if (std::fabs(w - asked) > 1e-6)
        setText(QString::number(w, 'g', 6));
}

void KDisplay::valueChanged(int v)
{
    // The slider runs over the target's values times K; a position is written back divided
    // by K, so that the target's value shows at the position it was set from.
    double k = 1;
    if (!readDouble(item->attribute(QStringLiteral("K")), k) || k == 0)
        k = 1;
    // The two outlets are independent: a slider may drive a G-variable, a linked item, or both.
    // With K = 100, position 150 writes 1.5 to each.
    if (sliderTarget) {
        if (ZelCNC *core = zelCore())
            core->setGVariable(sliderGVariable, v / k);
    }
    if (KXmlItem *linked = item->ISlot) {
        linked->setValue(v / k);
        if (ZelCNC *core = zelCore())
            core->itemSlotChanged(linked);
    }
}

void KDisplay::mousePressEvent(QMouseEvent *event)
{
    if (is_xml_editable && event->button() == Qt::RightButton) {
        // The first right press only opens the editor; a further right press while it is open
        // starts a drag. Both refill the editor with this display's item.
        if (EditXmlPopup) {
            pressed = true;
            lastX = iround(event->localPos().x());
            lastY = iround(event->localPos().y());
        } else {
            EditXmlPopup = new KEditXmlItem(nullptr, this, item);
        }
        if (KEditXmlItem *editor = itemEditor())
            editor->fillItem(this, item, 1);
        EditXmlPopup->show();
        event->accept();
        return;
    }
    // Outside that gesture, a press while the editor is open closes it and is consumed. Without an
    // open editor the press is ignored, so that Qt offers it to the parent widget.
    if (EditXmlPopup) {
        delete EditXmlPopup;
        EditXmlPopup = nullptr;
        event->accept();
        return;
    }
    event->ignore();
}

void KDisplay::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const int x = iround(event->localPos().x());
    const int y = iround(event->localPos().y());
    qDebug() << "KDisplay::mouseMove():" << x << y << "////" << lastX << lastY;
    if (KEditXmlItem *editor = itemEditor())
        editor->movePosXY(x - lastX, y - lastY);
    lastX = x;
    lastY = y;
    event->accept();
}

void KDisplay::mouseReleaseEvent(QMouseEvent *event)
{
    pressed = false;
    event->accept();
}

void KDisplay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!item)
        return;
    // An item without a position has no design size to scale from. For these four kinds the label
    // simply fills the display, unless a caption shares the space.
    if (item->attribute(QStringLiteral("position")).isEmpty()) {
        const bool full = kind == KXmlItem::show_display || kind == KXmlItem::show_label ||
                          kind == KXmlItem::show_kdisplay || kind == KXmlItem::show_bdisplay;
        if (full && !caption && valueLabel)
            valueLabel->setFixedSize(size());
        return;
    }
    bool ok = false;
    int h = decimalInt(item->attribute(QStringLiteral("height")), &ok);
    if (!ok)
        h = height();
    int w = decimalInt(item->attribute(QStringLiteral("width")), &ok);
    if (!ok)
        w = width();
    // Both sizes are divisors below, so zero or negative ones end the scaling here.
    if (h <= 0 || w <= 0)
        return;
    // The profile's sizes are design sizes, and the children grow with the display. With width 200
    // in the profile and 300 on screen, kx is 1.5 and a displayWidth of 120 becomes 180. A missing
    // width or height attribute was replaced by the current size, which makes its factor 1.
    const double kx = double(width()) / w;
    const double ky = double(height()) / h;
    const int dw = decimalInt(firstAttribute(item, {"displayWidth", "width"}), &ok);
    if (ok) {
        if (imageDisplay)
            imageDisplay->setFixedWidth(iround(dw * kx));
        if (valueLabel)
            valueLabel->setFixedWidth(iround(dw * kx));
    }
    if (caption) {
        const int lw = decimalInt(item->attribute(QStringLiteral("labelWidth")), &ok);
        if (ok)
            caption->setFixedWidth(iround(lw * kx));
        const int lh = decimalInt(item->attribute(QStringLiteral("labelHeight")), &ok);
        if (ok)
            caption->setFixedHeight(iround(lh * ky));
    }
    const int dh = decimalInt(firstAttribute(item, {"displayHeight", "height"}), &ok);
    if (ok) {
        if (imageDisplay)
            imageDisplay->setFixedHeight(iround(ky * dh));
        if (valueLabel)
            valueLabel->setFixedHeight(iround(ky * dh));
        // Buttons are square in design units, since both sides start from the display height. With
        // dh = 40, kx = 1.5 and ky = 2 they become 60 by 80.
        for (KSvgButton *button : {rightButton, leftButton})
            if (button)
                button->setFixedSize(iround(kx * dh), iround(ky * dh));
    }
}

// Applies the item's current attributes to the children that already exist, and does nothing while
// hidden. The kind is not read again, so a changed type attribute neither replaces the children
// nor alters the branch taken here.
void KDisplay::updateView()
{
    if (!isVisible() || !item)
        return;
    if (caption)
        parseLabelAttributes(caption, item);
    switch (kind) {
    case KXmlItem::show_led:
    case KXmlItem::show_meter:
        parseLedDisplay(item);
        break;
    case KXmlItem::show_display:
    case KXmlItem::show_timedisplay:
    case KXmlItem::show_radiodisplay:
    case KXmlItem::show_kdisplay:
    case KXmlItem::show_bdisplay:
    case KXmlItem::show_b2display:
    case KXmlItem::show_kspinbox:
    case KXmlItem::show_kspinbox2:
    case KXmlItem::show_combonumpad:
        parseDisplayAttributes(valueLabel, item);
        parseOrientation(item);
        break;
    case KXmlItem::show_label:
        if (caption)
            parseDisplayAttributes(caption, item);
        break;
    case KXmlItem::show_progressbar:
        if (progressBar)
            buildProgressBar();
        break;
    case KXmlItem::show_hotslider:
        qDebug() << "KDisplay::updateView()===SLIDER";
        break;
    default:
        qDebug() << "(2)KDisplay::Unrecognized type:" << kind;
        break;
    }
}
