/*
 * Keeps the numeric side of a configuration item: it clamps and stores Value, steps it, computes
 * the factor K, picks message texts by language and decodes controller input words. setValue(),
 * setValue_(), inc() and dec() limit the number to Minimum and Maximum, store a real change, then
 * hand the result to the mirror and the display through passOn(); setValue_() alone leaves out the
 * write to the bound controller variable. Input words take a separate path, setValue64(), which
 * leaves Value alone and ends in a display, a hot key or an alarm. Helpers that need the global
 * core object return fixed values while it is absent.
 */
#include <core/kdisplaybase.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QThread>
#include <cmath>

static const QString VarcToken = QStringLiteral("#VARC");

static double arcVoltageFactor()
{
    return zelcnc ? zelcnc->arcVoltageFactor() : 1.0;
}

// Without a core object a variable reads 0, so a product in getK() becomes 0 while the "1/#n" form
// falls back to 1.
static double gVariable(int n)
{
    return zelcnc ? zelcnc->getFVariable(n) : 0.0;
}

static int gVariableInt(int n)
{
    return zelcnc ? zelcnc->getIVariable(n) : 0;
}

// Displays are widgets: only the application's main thread may call them. A value changed on
// another thread (the configuration writer's refresh) reaches the displays through their own
// refresh and the core object's change signals.
static bool onDisplayThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

static QString unitText(const char *text)
{
    return QCoreApplication::translate("KXmlItem", text);
}

void KXmlItem::setValue(double x)
{
    setClamped(x, true);
}

// For values that must not be written to the item's own controller variable; the mirror and the
// display still get them.
void KXmlItem::setValue_(double x)
{
    setClamped(x, false);
}

void KXmlItem::setClamped(double x, bool writeThrough)
{
    // Mirrored items may link back to this one (a profile can name an item as its own mirror):
    // a change that comes round again ends here instead of recursing without end.
    if (m_passingOn)
        return;
    double v = x;
    if (v > Maximum)
        v = Maximum;
    if (v < Minimum)
        v = Minimum;
    // Deviation decides only whether Value is stored and written, not whether the number is passed
    // on. With Deviation 0.01 and Value 5, an input of 5.004 leaves Value at 5, yet the mirror and
    // the display receive 5.004.
    if (std::fabs(v - Value) >= Deviation) {
        Value = v;
        if (writeThrough)
            updateCncVar();
    }
    passOn(v, false);
}

void KXmlItem::passOn(double v, bool force)
{
    // The flag covers just the call to the mirror, because that is where a ring of links could
    // lead back into setClamped(). It must be reset before returning, or later calls of
    // setClamped() would be ignored.
    m_passingOn = true;
    if (ISlot)
        ISlot->setValue(v);
    m_passingOn = false;
    if (Display && onDisplayThread())
        Display->setValue(v, force);
}

// Shared end of inc() and dec(). A target within epsilon of a limit, or beyond it, becomes exactly
// the limit, so rounding errors of repeated steps do not leave the value just short of it: with
// Maximum 10, Value 9.5 and Step 1, the target 10.5 becomes 10.
void KXmlItem::stepTo(double t)
{
    const double epsilon = 1e-10;
    if (t > Maximum - epsilon)
        t = Maximum;
    if (t < Minimum + epsilon)
        t = Minimum;
    // A fixed threshold is used here instead of Deviation, so a step smaller than Deviation still
    // counts as a change. At a limit nothing is stored or written, but the display is still
    // called, with force set.
    if (std::fabs(t - Value) > 1e-6) {
        Value = t;
        updateCncVar();
    }
    passOn(t, true);
}

void KXmlItem::inc()
{
    stepTo(Value + Step);
}

void KXmlItem::dec()
{
    // The replacement stays in the member, so a later inc() moves by 1 as well.
    if (std::fabs(Step) < 1e-6)
        Step = 1;
    stepTo(Value - Step);
}

// Uses the same limit as setClamped(): for an x within the range, false means that setting x would
// store it.
bool KXmlItem::isSame(double x) const
{
    return std::fabs(x - Value) < Deviation;
}

QString KXmlItem::getText() const
{
    return QString::number(Value, 'g', 6);
}

// Sends the stored Value, so callers assign Value first. A number of 0 or less means no variable
// is bound. Type 1 sends the double as it is, type 2 the nearest integer, and other types send
// nothing.
void KXmlItem::updateCncVar()
{
    if (!zelcnc || CncVarNumber <= 0)
        return;
    if (CncVarType == 1)
        zelcnc->setVariable(CncVarNumber, Value);
    else if (CncVarType == 2)
        zelcnc->updateXmlCncVar(2, CncVarNumber, iround(Value));
}

// Takes the limits and the step from the item's attributes. A limit that cannot be read keeps its
// former value, whereas a missing or unreadable step becomes 1. Value is not clamped again here;
// that happens at the next set or step.
void KXmlItem::updateRange()
{
    double number = 0;
    if (readNumber(attribute(QStringLiteral("min")), number))
        Minimum = number;
    if (readNumber(attribute(QStringLiteral("max")), number))
        Maximum = number;

    const QString step = attribute(QStringLiteral("step"));
    if (step.isEmpty()) {
        Step = 1;
        return;
    }
    if (!step.contains(VarcToken)) {
        Step = readNumber(step, number) ? number : 1;
        return;
    }
    // The factor is read once, at this moment: after a change of the arc voltage factor, Step
    // stays as it is until updateRange() runs again. With a factor of 2, "#VARC" gives 2,
    // "0.5*#VARC" gives 1 and "0.5/#VARC" gives 0.25.
    if (step == VarcToken) {
        Step = arcVoltageFactor();
        return;
    }
    const QString times = QLatin1Char('*') + VarcToken;
    const QString by = QLatin1Char('/') + VarcToken;
    if (step.endsWith(times)) {
        Step = readNumber(QString(step).remove(times), number) ? number * arcVoltageFactor() : 1;
    } else if (step.endsWith(by)) {
        Step = readQuotient(QString(step).remove(by), number) ? number : 1;
    }
}

// An uncalibrated factor of 0 gives no finite quotient; the text then counts as no number
// (an infinite step would drive the value to a limit with one press).
bool KXmlItem::readQuotient(const QString &text, double &out)
{
    double number = 0;
    if (!readNumber(text, number))
        return false;
    // Dividing by 0 gives infinity, or NaN for 0 / 0; isfinite() refuses both, and `out` keeps its
    // old content.
    const double quotient = number / arcVoltageFactor();
    if (!std::isfinite(quotient))
        return false;
    out = quotient;
    return true;
}

// Evaluates the K attribute. Plain numbers, "#n" and products are parsed once and kept as a
// constant and a list of variable numbers; the variables themselves are read again on each call,
// so the result follows them. Forms with the arc voltage factor alone or as divisor, and "1/#n",
// are not cached, because their constant already contains a value that can change. As KCached is
// not reset here, a new K attribute has no effect on an item that has already cached one.
double KXmlItem::getK()
{
    if (KCached) {
        double k = KConst;
        for (int n : KVariables)
            k *= gVariable(n);
        return k;
    }
    // Uncached forms come through here on each call, so leftovers of the previous pass must go
    // before parsing.
    KConst = 1;
    KVariables.clear();
    const QString s = attribute(QStringLiteral("K"));
    if (s.isEmpty())
        return 1;
    if (s == VarcToken || s == QLatin1String("#KCALIB")) {
        KConst = arcVoltageFactor();
        return KConst;
    }
    double number = 0;
    const QString by = QLatin1Char('/') + VarcToken;
    // This has to be tested before the "1/#" form: "1/#VARC" matches both, and as a variable
    // number "VARC" would not convert and would give 1.
    if (s.endsWith(by)) {
        KConst = readQuotient(QString(s).remove(by), number) ? number : 1;
        return KConst;
    }
    if (!s.contains(QLatin1Char('*'))) {
        bool ok = false;
        if (s.startsWith(QLatin1String("1/#"))) {
            const int n = QString(s).remove(QStringLiteral("1/#")).toInt(&ok, 10);
            if (!ok)
                return 1;
            // A variable that reads 0 has no finite reciprocal, so the factor is 1 until the
            // variable changes; the next call tries again.
            const double quotient = 1.0 / gVariable(n);
            if (!std::isfinite(quotient))
                return 1;
            KConst = quotient;
            return KConst;
        }
        if (s.startsWith(QLatin1Char('#'))) {
            const int n = QString(s).remove(QLatin1Char('#')).toInt(&ok, 10);
            if (!ok)
                return 1;
            KConst = 1;
            KVariables = {n};
            KCached = true;
            return gVariable(n);
        }
        KConst = readNumber(s, number) ? number : 1;
        KCached = true;
        return KConst;
    }
    // For example, "2*#5*#7" leaves KConst at 2 and KVariables at 5 and 7; if those variables hold
    // 3 and 0.5, the result is 3.
    const QStringList parts = s.split(QLatin1Char('*'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const int n = part.mid(1).toInt(&ok, 10);
            // A variable number outside 1 to 15999 is dropped, which leaves the product as if the
            // part were not there. Numeric parts that cannot be read or are practically 0 are
            // skipped in the same way.
            if (ok && n >= 1 && n <= 15999)
                KVariables.append(n);
        } else if (readNumber(part, number) && std::fabs(number) > 1e-9) {
            KConst *= number;
        }
    }
    KCached = true;
    double k = KConst;
    for (int n : KVariables)
        k *= gVariable(n);
    return k;
}

// Stores the values unchecked: no clamping, no write to the controller and no display update. List
// is rebuilt from Text just for radio buttons and list boxes; for other types it keeps its
// content.
void KXmlItem::initValue(double value, double min, double max, double step, QString prefix,
                         QString suffix, KXmlItem::cfg_input_type type, QString text)
{
    Value = value;
    Minimum = min;
    Maximum = max;
    Step = step;
    Prefix = prefix;
    Suffix = suffix;
    InputType = type;
    Text = text;
    if (type == cfg_radiobutton || type == cfg_listbox)
        List = listFromText(Text);
}

// Pre-order walk of the descendants for the first element named `tag`.
static KXmlItem *findTagBelow(KXmlItem *item, const QString &tag)
{
    // The walk also visits the starting item, which must be turned down so that an item with the
    // same tag as its descendant does not find itself.
    return item->findFirst([&](KXmlItem *below, int) {
        if (below == item)
            return false;
        qDebug().noquote() << tag + QStringLiteral(" ?? ") + below->Tag;
        return below->Tag == tag;
    });
}

bool KXmlItem::getValue(QString tag, double &value)
{
    if (KXmlItem *found = findTagBelow(this, tag)) {
        value = found->Value;
        qDebug() << "found value=" << value;
        return true;
    }
    qDebug().noquote() << tag + QStringLiteral(" is not found");
    return false;
}

// Sets the named item's Value directly, past clamping, mirror, display and controller variable.
// False means that no item has that name.
bool KXmlItem::updateValue(double x, const QString &name)
{
    KXmlItem *item = find(name);
    if (!item)
        return false;
    item->Value = x;
    return true;
}

bool KXmlItem::updateTextValue(const QString &text, const QString &name)
{
    KXmlItem *item = find(name);
    if (!item)
        return false;
    item->TextValue = text;
    return true;
}

// The entry of `texts` in language `lang`, else the first; empty without entries.
static QString textInLanguage(const QStringList &texts, const QStringList &languages,
                              const QString &lang)
{
    if (texts.isEmpty())
        return QString();
    // indexOf() gives -1 for an unknown language, and the language list may be longer than the
    // text list; both cases end at the first text.
    const int index = languages.indexOf(lang);
    return (index >= 0 && index < texts.size()) ? texts.at(index) : texts.first();
}

QString KXmlItem::message(const QString &lang)
{
    QString text = textInLanguage(Messages, MessageLanguages, lang);
    if (text.isEmpty())
        return text;
    const bool inch = zelcnc && zelcnc->inchDisplay() != 0;
    static const char *const placeholders[] = {"%speed%", "%aspeed%", "%accel%", "%aaccel%",
                                               "%length%"};
    // The loop stops after the first placeholder found in table order, though each occurrence of
    // it is replaced. With metric display and variable 7003 at 1, "Limit %speed%" becomes "Limit
    // mm/sec" before translation. An unknown feed unit leaves `unit` empty, so the placeholder
    // simply disappears.
    for (const char *placeholder : placeholders) {
        const QString key = QLatin1String(placeholder);
        if (!text.contains(key))
            continue;
        QString unit;
        if (key == QLatin1String("%speed%")) {
            const int feedUnit = gVariableInt(7003);
            if (feedUnit == 0) {
                unit = inch ? unitText("in/min") : unitText("mm/min");
            } else if (feedUnit == 1) {
                unit = inch ? unitText("in/sec") : unitText("mm/sec");
            } else if (feedUnit == 2) {
                unit = inch ? unitText("in/turn") : unitText("mm/turn");
            } else {
                qDebug() << "Error: Unknown Feed Rate Unit:" << feedUnit;
            }
        } else if (key == QLatin1String("%aspeed%")) {
            unit =
                (zelcnc && zelcnc->angularSpeedRpm() != 0) ? unitText("rpm") : unitText("degree/s");
        } else if (key == QLatin1String("%accel%")) {
            unit = inch ? unitText("in/s2") : unitText("mm/s2");
        } else if (key == QLatin1String("%aaccel%")) {
            unit = unitText("degree/s2");
        } else {
            unit = inch ? unitText("in") : unitText("mm");
        }
        text.replace(key, unit);
        break;
    }
    return text;
}

QString KXmlItem::message()
{
    return message(zelcnc ? zelcnc->languageCode() : QString());
}

// Falls back to the normal message texts, but without the unit replacement that message()
// performs.
QString KXmlItem::confirmMessage(const QString &lang)
{
    if (!ConfirmMessages.isEmpty())
        return textInLanguage(ConfirmMessages, ConfirmLanguages, lang);
    return textInLanguage(Messages, MessageLanguages, lang);
}

QString KXmlItem::confirmMessage()
{
    return confirmMessage(zelcnc ? zelcnc->languageCode() : QString());
}

// For analog and data types the word is itself the number to show; for input, output and status
// types it is a set of bits from which Number picks one. Nothing here checks the thread as
// passOn() does, so a caller whose item has a display must be on the main thread.
void KXmlItem::setValue64(quint64 word)
{
    if (attribute(QStringLiteral("enabled")) == QLatin1String("no"))
        return;
    switch (plcType) {
    case plc_adc_inputs:
    case plc_thc_data:
    case plc_dac_outputs:
    case plc_pwm_outputs:
    case plc_plc_proc:
    case plc_thc_proc:
    case plc_multidev_adc_inputs:
    case plc_multidev_dac_outputs:
    case plc_multidev_pwm_outputs:
    case plc_hc_calibrated:
        if (Display)
            Display->setValue(double(word), false);
        return;
    case plc_inputs:
    case plc_outputs:
    case plc_thc_status:
    case plc_multidev_inputs:
    case plc_multidev_outputs:
        break;
    default:
        qDebug() << "KXmlItem::setValue64(): Unknown plcType():" << plcType;
        return;
    }

    if (zelcnc && zelcnc->notConfigured())
        return;
    // Bits 0 to 63 and 64 to 127 come in 64-bit words, bits 128 upward in a 32-bit word.
    int range = 0;
    int bit = Number;
    if (Number > 127) {
        range = 2;
        bit = Number - 128;
    } else if (Number > 63) {
        range = 1;
        bit = Number - 64;
    }
    // Number 70 is bit 6 of word 1 and Number 130 is bit 2 of word 2. A negative Number, or one
    // from 160 upward, must stop here, since the shift below is undefined for a negative count or
    // one of 64 and more.
    if (bit < 0 || bit >= (range == 2 ? 32 : 64)) {
        qDebug() << "KXmlItem::setValue64(): bit number outside the input words:" << Number;
        return;
    }
    const quint64 mask = quint64(1) << bit;
    const quint64 previous = zelcnc ? zelcnc->previousInputWord(range) : 0;
    const bool set = (word & mask) != 0;
    const bool state = Inversion ? !set : set;

    if (ShowType == show_info) {
        updateShowInfo(state ? 1 : 0);
    } else if (ShowType == show_key) {
        // The raw bits are compared, as inversion would flip both sides alike. A hot key is thus
        // reported only when its input changes, while show_info items act on each word received.
        if (set != ((previous & mask) != 0) && zelcnc)
            zelcnc->hotKeyChanged(this, state ? 1 : 0);
    } else if (Display) {
        Display->setValue(state ? 1 : 0, false);
    }
}

// Turns a sensor's state into an alarm code or a screen message, chosen by the item's name.
// "sensor-servo-not-ready-x2" leaves the axis "x2" and so code 8; "sensor-end-x-pos" leaves
// "x-pos" and code 0. Names that fit no group show the item's own message under its Number.
void KXmlItem::updateShowInfo(quint64 state)
{
    const QString name = attribute(QStringLiteral("name"));
    if (!name.startsWith(QLatin1String("sensor-")) || !zelcnc)
        return;
    const QString rest = QString(name).remove(QStringLiteral("sensor-"));

    static const QHash<QString, unsigned> servoCodes = {{"x", 7},  {"x2", 8}, {"y", 9},  {"y2", 24},
                                                        {"z", 10}, {"a", 11}, {"b", 12}, {"c", 13}};
    static const QHash<QString, unsigned> limitCodes = {
        {"x-pos", 0},  {"x-neg", 1},  {"y-pos", 2},  {"y-neg", 3},  {"z-pos", 4},  {"z-neg", 5},
        {"a-pos", 25}, {"a-neg", 26}, {"b-pos", 27}, {"b-neg", 28}, {"c-pos", 29}, {"c-neg", 30}};
    static const QHash<QString, unsigned> namedCodes = {
        {"coolant", 14},          {"tip-shock", 6},       {"tip-shock2", 47},
        {"air-pressure", 15},     {"emergency-stop", 17}, {"gas-pressure", 19},
        {"oxygene-pressure", 16}, {"safety-switch", 21},  {"motor-short-circuit", 22},
        {"servo-alarm", 31}};
    const QString spindle = QStringLiteral("spindle-not-ready");
    const QString servo = QStringLiteral("servo-not-ready-");
    const QString limit = QStringLiteral("end-");
    const bool tipShock = rest == QLatin1String("tip-shock") || rest == QLatin1String("tip-shock2");

    if (state != 0) {
        if (rest.startsWith(spindle)) {
            zelcnc->setSenError(23);
        } else if (rest.startsWith(servo)) {
            const QString axis = QString(rest).remove(servo);
            // contains() is needed because value() returns 0 for an unknown key, and 0 is the code
            // of "x-pos".
            if (servoCodes.contains(axis))
                zelcnc->setSenError(servoCodes.value(axis));
        } else if (rest.startsWith(limit)) {
            const QString which = QString(rest).remove(limit);
            if (gVariableInt(5521) == 0 &&
                attribute(QStringLiteral("enabled")) != QLatin1String("no") &&
                limitCodes.contains(which))
                zelcnc->setSenError(limitCodes.value(which));
        } else if (namedCodes.contains(rest)) {
            if (!tipShock || gVariableInt(5529) == 0)
                zelcnc->setSenError(namedCodes.value(rest));
        } else {
            zelcnc->setScreenMessage(Number, message());
        }
        return;
    }

    // Clearing ignores variables 5521 and 5529, so an alarm raised before they were set can still
    // go away.
    if (rest.startsWith(servo)) {
        const QString axis = QString(rest).remove(servo);
        if (servoCodes.contains(axis))
            zelcnc->clearSenError(servoCodes.value(axis));
    } else if (rest.startsWith(limit)) {
        const QString which = QString(rest).remove(limit);
        if (limitCodes.contains(which))
            zelcnc->clearSenError(limitCodes.value(which));
    } else if (namedCodes.contains(rest)) {
        zelcnc->clearSenError(namedCodes.value(rest));
    } else if (rest.startsWith(spindle)) {
        // Every name that raises the spindle alarm clears it again.
        zelcnc->clearSenError(23);
    } else {
        zelcnc->clearScreenMessage(Number);
    }
}
