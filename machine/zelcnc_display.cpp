// The display refresh: every bound display fed from the source its item's identifier names on
// the 128 ms tick, and a changed item's value pushed to the displays that show it.
#include <machine/ktoolmanagerbase.h>
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kdisplaybase.h>
#include <core/kxmlconfig.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <machine/latin1literal.h>
#include <motion/csoftlimitschecker.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>
#include <cmath>
#include <iterator>

namespace
{

const int ToolProgressVariable = 8025;
const int ProgramLineVariable = 6063;
const int ProgramLinesVariable = 6064;
const int JogOverrideVariable = 7074;
const int SoftLimitsDelayMs = 1000;

// The letter forms of the speed suffixes by offset: the rapid family, then the jog and feed
// families, whose per-turn speed comes before the vectors.
const char *const RapidSuffixes[] = {"x",  "y",   "z",   "a",      "b",           "c",
                                     "xy", "xyz", "abc", "xyzabc", "per-turn-xyz"};
// Each table is indexed by the identifier minus its family's base, so the order of entries is
// fixed and differs between the two: 40757 reads the rapid xyz speed, but 40777 reads the jog
// per-turn-xyz speed.
const char *const JogFeedSuffixes[] = {"x",   "y",   "z",     "a", "b", "c", "xy", "per-turn-xyz",
                                       "xyz", "abc", "xyzabc"};

// Negative times become 0; a plain conversion to unsigned would turn -1 into a huge duration.
unsigned seconds(qint64 value)
{
    return value > 0 ? unsigned(value) : 0u;
}

} // namespace

// ownedPollers owns the new object and displayPollers refers to it by plain pointer, so an entry
// must leave displayPollers before its owner is destroyed.
KSDisplayItem *ZelCNC::addDisplayPoller(KDisplayBase *display, int device, int address, int period)
{
    ownedPollers.emplace_back(new KSDisplayItem(display, device, address, period, this));
    displayPollers.append(ownedPollers.back().get());
    return ownedPollers.back().get();
}

// Gathers plain pointers into configItems and the four documents, so the list has to be rebuilt
// whenever their items are added, moved or removed. A document that is absent or has no root is
// skipped.
void ZelCNC::collectItemList()
{
    QMutexLocker lock(m_registry.documentLock());
    itemList.clear();
    for (KXmlItem &item : configItems)
        itemList.append(&item);
    QVector<KXmlItem *> tree;
    for (KXmlConfig *doc : {m_registry.variablesDocument(), m_registry.plcDocument(),
                            m_registry.readOnlyDocument(), m_registry.screenDocument()}) {
        if (doc && doc->Root)
            doc->Root->buildList(&tree);
    }
    for (KXmlItem *item : qAsConst(tree))
        itemList.append(item);
}

// Puts the item found by getItem first, then adds others from itemList with the same name
// attribute, without duplicates. The caller should hold the document lock until it has finished
// with the returned pointers.
QList<KXmlItem *> ZelCNC::itemsNamed(const QString &name)
{
    QList<KXmlItem *> found;
    if (KXmlItem *item = getItem(name))
        found.append(item);
    const QString attribute = QStringLiteral("name");
    for (KXmlItem *item : qAsConst(itemList)) {
        if (item->attribute(attribute) == name && !found.contains(item))
            found.append(item);
    }
    return found;
}

void ZelCNC::updateDisplay(const QString &name, double value)
{
    // The writer's thread removes items under the document lock: the walk holds it too.
    QMutexLocker lock(m_registry.documentLock());
    const QList<KXmlItem *> shown = itemsNamed(QStringLiteral("display-") + name);
    if (shown.isEmpty())
        qDebug().noquote() << "ZelCNC::updateDisplay: no item display-" + name;
    for (KXmlItem *item : shown) {
        // The value stays on the item even when no display is bound to it.
        item->Value = value;
        if (item->Display)
            item->Display->setValue(value, true);
    }
}

void ZelCNC::updateDisplay(QString name)
{
    QMutexLocker lock(m_registry.documentLock());
    if (!name.isEmpty())
        qDebug() << "updateDisplay:" << name << QStringLiteral("display-") + name;
    for (KXmlItem *item : itemsNamed(QStringLiteral("display-") + name)) {
        // No new value comes in here: the display is given what its own item already holds.
        if (item->Display)
            item->Display->setValue(item->Value, true);
    }
}

void ZelCNC::updateDisplay(KXmlItem *item)
{
    if (!item)
        return;
    const QString name = item->attribute(QStringLiteral("name"));
    // A burst of work-area changes sends the area once, a second after the last.
    if (name.startsWith("soft-limit-"_l1) || name.startsWith("working-area-"_l1))
        m_softLimitsTimer.start(SoftLimitsDelayMs);
    // An item without a name is looked up by its pname; with neither there is no display to find.
    const QString key = name.isEmpty() ? item->attribute(QStringLiteral("pname")) : name;
    if (key.isEmpty())
        return;
    QMutexLocker lock(m_registry.documentLock());
    for (KXmlItem *shown : itemsNamed(QStringLiteral("display-") + key)) {
        if (name == "jog-overspeed"_l1) {
            qDebug() << " (name==jog-overspeed)   sendHardPendantOverspeed();";
            sendHardPendantOverspeed();
        }
        if (shown->Display)
            shown->Display->setValue(item->Value, true);
    }
}

void ZelCNC::displayItemHandler()
{
    // The writer's thread removes items under the document lock: the walk holds it too.
    QMutexLocker lock(m_registry.documentLock());
    for (KXmlItem *item : qAsConst(itemList)) {
        if (item->Display)
            parseDisplayID(item->Display, item);
    }
    // Every eighth tick, about once a second, the tool progress is stored without its fraction:
    // 57.9 becomes 57. Without a tool manager it is 0.
    if (++DisplayItemHandlerCounter % 8 == 0) {
        const double progress = m_toolManager ? m_toolManager->getCurrentToolProgress() : 0.0;
        setVariable(ToolProgressVariable, double(int(progress)));
    }
}

// The identifier's range selects the source, and the remainder after the range's base selects the
// channel, axis, tool or variable. The function returns at the first match; an identifier that
// matches nothing leaves the display as it was.
void ZelCNC::parseDisplayID(KDisplayBase *display, KXmlItem *item)
{
    if (!display || !item || display->kind == -1 || display->kind == 0)
        return;
    const int id = item->DisplayID;
    if (id <= 0)
        return;
    const auto number = [display](double v) { display->setValue(v, false); };
    // Does no range check of its own: the position ranges below pass axes 0..7, so the factors
    // need at least eight entries.
    const auto axisFactor = [this](int axis) { return axisDisplayFactors[size_t(axis)]; };

    // Board values, checked against the channels the status record holds.
    if (id >= 40810 && id <= 40837) {
        // The last digit is the channel and the tens select the table: 40833 is PWM 3, 40811 is
        // DAC 1.
        const int n = id % 10;
        if (id >= 40830) {
            if (n < int(std::size(m_boardStatus.pwm)))
                number(m_boardStatus.pwm[n]);
        } else if (id >= 40820) {
            if (n < int(std::size(m_boardStatus.adc)))
                number(m_boardStatus.adc[n]);
        } else if (n < int(std::size(m_boardStatus.dac))) {
            number(m_boardStatus.dac[n]);
        }
        return;
    }
    if (id >= 10000 && id <= 10063) {
        const size_t n = size_t(id - 10000);
        if (n < encoder_counts.size())
            number(double(quint32(encoder_counts[n])));
        return;
    }
    if (id >= 20000 && id <= 35999) {
        // The variable number is added to 20000, so 26063 shows the program line.
        const int n = id - 20000;
        // The program line is kept as the job's records count it, from 0; the operator reads
        // it as the line list numbers it, from 1, and no job shows 0.
        if (n == ProgramLineVariable)
            number(getFVariable(ProgramLinesVariable) > 0
                       ? double(iround(getFVariable(ProgramLineVariable)) + 1)
                       : 0.0);
        else
            number(getFVariable(n));
        return;
    }
    if (id >= 100000 && id <= 115999) {
        const QString text = getSVariable(id - 100000);
        // The text is compared first, so an unchanged string is not set again on every tick.
        if (text != display->ktext())
            display->setKText(text);
        return;
    }
    switch (id) {
    case 40700:
        display->setKText(KJob ? KJob->fileName : QString());
        return;
    case 40764:
        display->setKText(filenameOperate());
        return;
    case 40767: {
        const QString path = KJob ? KJob->fileName : QString();
        const QString fileName = QFileInfo(path).fileName();
        qDebug() << "DISPLAYID_NC_2FILENAME::" << path << fileName;
        display->setKText(fileName);
        return;
    }
    case 40701:
    case 40703: {
        // A reference to the member that remembers this display's time. It changes only during a
        // run, so the last time stays visible after the run ends.
        int &shown = id == 40701 ? m_shownElapsed : m_shownXElapsed;
        if (m_workStatus == RunStateRunning) {
            // Kept in a member because 40702 and 40162 measure their elapsed time up to this same
            // moment.
            m_nowTime = QDateTime::currentDateTime();
            shown = int(seconds(m_startTime.secsTo(m_nowTime)));
            // The total form adds earlier running time: 60 seconds since the start with 300
            // accumulated shows 360.
            if (id == 40703)
                shown += m_accumulatedRunSeconds;
        }
        display->setKText(fillTime(seconds(shown)));
        return;
    }
    case 40702: {
        const int elapsed = int(seconds(m_startTime.secsTo(m_nowTime)));
        const int estimate =
            m_softLimitsChecker
                ? m_softLimitsChecker->getTimeOf(iround(getFVariable(ProgramLineVariable)), elapsed)
                : 0;
        // Once idle, an unchanged estimate is not drawn again. The remembered estimate is shared
        // with 40162.
        if (estimate == m_shownEstimate && m_workStatus == RunStateIdle)
            return;
        m_shownEstimate = estimate;
        display->setKText(fillTime(seconds(estimate)));
        return;
    }
    case 40704:
        display->setKText(m_startTime.toString(QStringLiteral("hh:mm:ss")));
        return;
    case 40705:
        display->setKText(m_endTime.toString(QStringLiteral("hh:mm:ss")));
        return;
    case 40800:
        qDebug() << "(it->DisplayID==DISPLAYID_HW_OUTPUTS)" << item->Number;
        // This case fills the item, not the display. The second word is widened before the shift,
        // since shifting a 32-bit value by 32 is undefined; its bit 0 becomes bit 32.
        item->setValue64(quint64(m_boardStatus.outputs[0]) |
                         (quint64(m_boardStatus.outputs[1]) << 32));
        return;
    case 40162: {
        const int estimate = estimatedTime();
        // During a run the text is rebuilt even with an unchanged estimate, because the elapsed
        // half moves on.
        if (estimate != m_shownEstimate || m_workStatus != RunStateIdle) {
            m_shownEstimate = estimate;
            display->setKText(fillTime(seconds(m_startTime.secsTo(m_nowTime))) +
                              QStringLiteral(" / ") + fillTime(seconds(estimate)));
        }
        return;
    }
    default:
        break;
    }
    if (id >= 40050 && id <= 40057) {
        number(m_devDrive->machinePosition().get(id - 40050) * axisFactor(id - 40050));
        return;
    }
    // Pairs each range's first identifier with the member function that supplies the length, so
    // another table of lengths needs only one more row.
    const struct {
        int base;
        double (ZelCNC::*length)(int) const;
    } tools[] = {{40300, &ZelCNC::toolLengthX0},    {40400, &ZelCNC::toolLengthY0},
                 {40500, &ZelCNC::toolLengthZ0},    {41300, &ZelCNC::toolLengthPlusX},
                 {41400, &ZelCNC::toolLengthPlusY}, {41500, &ZelCNC::toolLengthPlusZ}};
    for (const auto &table : tools) {
        // Each range covers 99 identifiers with indexes from 0: 40300 asks for index 0 and 40398
        // for index 98.
        if (id >= table.base && id <= table.base + 98) {
            number((this->*table.length)(id - table.base));
            return;
        }
    }
    if (id >= 40000 && id <= 40007) {
        number(m_devDrive->workPosition().get(id - 40000) * axisFactor(id - 40000));
        return;
    }
    if (id >= 40100 && id <= 40107) {
        const int axis = id - 40100;
        // These identifiers follow the operator's choice of coordinates, whereas 40000..40007 stay
        // on work and 40050..40057 on machine position.
        const ZelXPoint p =
            coordinatesFlag == 0 ? m_devDrive->workPosition() : m_devDrive->machinePosition();
        number(p.get(axis) * axisFactor(axis));
        return;
    }
    if (id >= 40150 && id <= 40160) {
        const auto speed = [this](int axis) { return m_devDrive->axisSpeed(axis); };
        // The length of the speed vector: axis speeds 3, 4 and 0 give 5.
        const double xyz = std::sqrt(sqr(speed(0)) + sqr(speed(1)) + sqr(speed(2)));
        const double abc = std::sqrt(sqr(speed(3)) + sqr(speed(4)) + sqr(speed(5)));
        switch (id) {
        case 40156:
            number(std::hypot(speed(0), speed(1)));
            break;
        case 40157:
            number(xyz);
            break;
        case 40158:
            number(abc);
            break;
        case 40159:
            // The rotary speeds are added by magnitude, so an xyz speed of 5 with a single rotary
            // speed of -2 shows 7.
            number(xyz + std::fabs(speed(3)) + std::fabs(speed(4)) + std::fabs(speed(5)));
            break;
        case 40160: {
            // No infinite value while the spindle stands.
            const double spindle = spindleDefaultSpeed();
            // Travel per spindle turn: 600 at a spindle speed of 1200 gives 0.5.
            number(spindle != 0 ? xyz / spindle : 0.0);
            break;
        }
        default:
            number(speed(id - 40150));
            break;
        }
        return;
    }
    if (id >= 40750 && id <= 40797) {
        const struct {
            int base;
            const char *prefix;
            const char *const *suffixes;
        } families[] = {{40750, "motion-rapid-speed-", RapidSuffixes},
                        {40770, "motion-jog-speed-", JogFeedSuffixes},
                        {40785, "motion-feed-speed-", JogFeedSuffixes}};
        // Each family spans 11 identifiers, matching the 11 suffixes in its table; a longer span
        // would read past the end. When the named item does not exist, the display keeps its
        // content.
        for (const auto &family : families) {
            if (id >= family.base && id <= family.base + 10) {
                const QString name =
                    QLatin1String(family.prefix) + QLatin1String(family.suffixes[id - family.base]);
                if (KXmlItem *source = getItem(name))
                    number(source->Value);
                return;
            }
        }
        // These three lie in the gap between the rapid family, which ends at 40760, and the jog
        // family, which starts at 40770.
        if (id == 40761)
            number(effectiveFeedOverride);
        else if (id == 40762)
            number(getFVariable(JogOverrideVariable));
        else if (id == 40763)
            number(spindleDefaultSpeed());
    }
}
