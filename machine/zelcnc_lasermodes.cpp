// ZelCNC's laser cut chart: the mode table's record, the current mode, a mode's JSON object,
// the G-variables the modes are published in, the edited mode's preset edit items and each
// mode's preset items.

#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>

#include <QDebug>
#include <QJsonValue>
#include <QMutexLocker>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// saveLaserMode2Preset and readLaserMode publish the edited mode's ramp switch here, and
// writeLaserMode reads it back. The name variable below is written but not read back into the
// mode.
constexpr int EditedRampVariable = 8473;
constexpr int EditedNameVariable = 8474;

// A whole number within the 32-bit range, otherwise 0.
int wholeOrZero(double v)
{
    // The range is tested before the cast, because converting a double outside the range of int is
    // undefined. So 3.0 gives 3, while 3.5, 3e9 and NaN give 0.
    if (!std::isfinite(v) || v != std::trunc(v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return 0;
    return int(v);
}

// Toward zero; beyond the 32-bit range 0.
int truncatedOrZero(double v)
{
    // Truncated before the range test, so 2147483647.5 still fits and gives 2147483647. NaN and
    // infinity pass through trunc and are caught below.
    const double t = std::trunc(v);
    if (!std::isfinite(t) || t < std::numeric_limits<int>::min() ||
        t > std::numeric_limits<int>::max())
        return 0;
    return int(t);
}

// The field readers of jsonModeLoad: a key of another JSON type leaves the field as it is.
struct ModeReader {
    // Held by reference, so the object must outlive the reader; in jsonModeLoad it is the
    // function's own parameter.
    const QJsonObject &json;

    // False for a missing key as well as for a number written as text, such as "12"; out is then
    // untouched, which is how an incomplete object leaves the other fields alone.
    bool number(const QString &key, double &out) const
    {
        const QJsonValue v = json.value(key);
        if (!v.isDouble())
            return false;
        out = v.toDouble();
        return true;
    }
    void real(const QString &key, double &field) const { number(key, field); }
    // A number with a fraction does change the field, to 0: 2.5 stores 0, whereas the text "2"
    // stores nothing.
    void integer(const QString &key, int &field) const
    {
        double v = 0.0;
        if (number(key, v))
            field = wholeOrZero(v);
    }
    // Differs from integer in dropping the fraction: 2.7 stores 2 and not 0.
    void delay(const QString &key, int &field) const
    {
        double v = 0.0;
        if (number(key, v))
            field = truncatedOrZero(v);
    }
    // Keeps the low 16 bits and reads them as signed: 65535 stores -1 and 70000 stores 4464. The
    // masking is done on unsigned types, where it is well defined for negative numbers too.
    void word(const QString &key, qint16 &field) const
    {
        double v = 0.0;
        if (number(key, v))
            field = qint16(quint16(quint32(wholeOrZero(v)) & 0xffffu));
    }
    // The same for 8 bits: 200 stores -56.
    void byte(const QString &key, qint8 &field) const
    {
        double v = 0.0;
        if (number(key, v))
            field = qint8(quint8(quint32(wholeOrZero(v)) & 0xffu));
    }
    // Takes true and false as well as numbers, where any nonzero whole number is true. A fraction
    // such as 0.5 becomes 0 and so false.
    void flag(const QString &key, bool &field) const
    {
        const QJsonValue v = json.value(key);
        if (v.isBool())
            field = v.toBool();
        else if (v.isDouble())
            field = wholeOrZero(v.toDouble()) != 0;
    }
    void text(const QString &key, QString &field) const
    {
        const QJsonValue v = json.value(key);
        if (v.isString())
            field = v.toString();
    }
};

// Shared by jsonModeSave and jsonModeLoad, so both sides spell a key alike: stage 2 and "focus"
// give "pierce2_focus". Changing it makes the stage values of existing files unreadable.
QString pierceKey(int k, const char *name)
{
    return QStringLiteral("pierce%1_").arg(k) + QLatin1String(name);
}

QString rampKey(const char *name, int j)
{
    return QLatin1String(name) + QString::number(j);
}

// One numeric preset edit item and the mode field it shows; exactly one field pointer is set.
struct EditField {
    QString name;
    // These pointers aim into the mode handed to editFields, so an entry is usable just as long as
    // that mode lives, and needs the modes' lock when the mode is the shared one.
    double *real = nullptr;
    qint16 *word = nullptr;
    qint8 *byte = nullptr;
    int *integer = nullptr;

    // The integer pointer is the last resort and is read unchecked, so an entry with no pointer
    // set must not get here.
    double value() const
    {
        if (real)
            return *real;
        if (word)
            return *word;
        if (byte)
            return *byte;
        return *integer;
    }
    // Whole fields are truncated toward zero and keep the low bits of their width.
    void set(double x) const
    {
        if (real) {
            *real = x;
            return;
        }
        // A value outside the 32-bit range becomes 0 before the width is cut. For a word field
        // 70000.9 becomes 70000 and then 4464.
        const int whole = truncatedOrZero(x);
        if (word)
            *word = qint16(quint16(quint32(whole) & 0xffffu));
        else if (byte)
            *byte = qint8(quint8(quint32(whole) & 0xffu));
        else
            *integer = whole;
    }
};

// Stage "pierce2" and field "gas-type" give "preset-laser-pierce2-gas-type".
QString editName(const char *step, const char *field)
{
    return QStringLiteral("preset-laser-") + QLatin1String(step) + QLatin1Char('-') +
           QLatin1String(field);
}

// The numeric edit items that go both ways, in the order of the edit table: the cut speed and
// height, the pierce heights, then power, frequency, duty, gas code, gas pressure and focus of
// the cut and the pierce stages, the pierce end focus, the pierce type and the pierce times.
QVector<EditField> editFields(laser_cutting_mode_t &m)
{
    static const char *const stages[] = {"cut", "pierce1", "pierce2", "pierce3"};
    // The cut takes slot 0 here, which lets the stage number k index both arrays; pierce[0] is not
    // shown by any edit item.
    laser_pierce_cfg *const steps[] = {&m.cut, &m.pierce[1], &m.pierce[2], &m.pierce[3]};
    // The order is relied on elsewhere: saveLaserMode2Preset takes entries 0 and 1 as the cut
    // speed and cut height and loops from 2, and writeLaserMode pairs two of these lists by index.
    // There are 36 entries; a new one belongs after the first two.
    QVector<EditField> f;
    auto real = [&f](QString name, double *field) {
        EditField e;
        e.name = std::move(name);
        e.real = field;
        f << e;
    };
    auto word = [&f](QString name, qint16 *field) {
        EditField e;
        e.name = std::move(name);
        e.word = field;
        f << e;
    };
    real(editName("cut", "speed"), &m.speed);
    real(editName("cut", "height"), &m.cut.height);
    for (int k = 1; k <= 3; ++k)
        real(editName(stages[k], "height"), &steps[k]->height);
    for (int k = 0; k <= 3; ++k)
        word(editName(stages[k], "power"), &steps[k]->power);
    for (int k = 0; k <= 3; ++k)
        word(editName(stages[k], "freq"), &steps[k]->freq);
    for (int k = 0; k <= 3; ++k)
        word(editName(stages[k], "duty"), &steps[k]->duty);
    for (int k = 0; k <= 3; ++k) {
        EditField e;
        e.name = editName(stages[k], "gas-type");
        e.byte = &steps[k]->gas_type;
        f << e;
    }
    for (int k = 0; k <= 3; ++k)
        real(editName(stages[k], "gas-pressure"), &steps[k]->gas_pressure);
    for (int k = 0; k <= 3; ++k)
        real(editName(stages[k], "focus"), &steps[k]->focus);
    for (int k = 1; k <= 3; ++k)
        real(editName(stages[k], "end-focus"), &steps[k]->end_focus);
    // Belongs to the mode as a whole, although its item is named under the cut stage.
    EditField type;
    type.name = editName("cut", "pierce-type");
    type.integer = &m.pierce_type;
    f << type;
    for (int k = 1; k <= 3; ++k)
        real(editName(stages[k], "time"), &steps[k]->time);
    return f;
}

// The four ramp texts and the arrays they show.
QString rampItem(int r)
{
    // The order must match rampArray, since callers use the same r for the text and its array: 0
    // power, 1 frequency, 2 duty, 3 speed.
    static const char *const names[] = {"preset-laser-ramp-power", "preset-laser-ramp-freq",
                                        "preset-laser-ramp-duty", "preset-laser-ramp-speed"};
    return QLatin1String(names[r]);
}

int *rampArray(laser_cutting_mode_t &m, int r)
{
    int *const arrays[] = {m.ramp_power, m.ramp_freq, m.ramp_duty, m.ramp_speed};
    return arrays[r];
}

// "%d;%d;%d;%d".
QString rampText(const int *values)
{
    // The values 10, 50, 80 and 100 give "10;50;80;100", the form that readRampText takes apart.
    return QStringLiteral("%1;%2;%3;%4").arg(values[0]).arg(values[1]).arg(values[2]).arg(
        values[3]);
}

// A ramp text of exactly four parts, each rounded, a part that is no finite number giving 100;
// false for any other number of parts.
bool readRampText(const QString &text, int *values)
{
    // Empty parts are kept so that "10;;30;40" still counts four and its gap reads as 100;
    // dropping them would leave three and reject the whole text.
    const QStringList parts = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return false;
    for (int j = 0; j < 4; ++j) {
        bool ok = false;
        const double x = parts[j].toDouble(&ok);
        values[j] = ok && std::isfinite(x) ? iround(x) : 100;
    }
    return true;
}

} // namespace

// The way to read a shared mode: the fields belong to one state, and the lock is free again before
// the caller goes on to items or G-variables.
laser_cutting_mode_t ZelCNC::laserModeCopy(const laser_cutting_mode_t *mode) const
{
    QMutexLocker lock(&m_laserModesLock);
    return *mode;
}

void ZelCNC::initLaserCutchart()
{
    QMutexLocker lock(&m_laserModesLock);
    // Replaces the whole record with a default one, the material name and LoadCounter included.
    LaserCutchart = laser_cutchart_t();
}

QString ZelCNC::laserMaterialName() const
{
    QMutexLocker lock(&m_laserModesLock);
    return LaserCutchart.material;
}

int ZelCNC::laserLoadCounter() const
{
    QMutexLocker lock(&m_laserModesLock);
    return LaserCutchart.LoadCounter;
}

void ZelCNC::raiseLaserLoadCounter()
{
    QMutexLocker lock(&m_laserModesLock);
    // The lock makes the read and the write of the increment one step for laserLoadCounter.
    ++LaserCutchart.LoadCounter;
}

laser_cutting_mode_t ZelCNC::laserModeSnapshot(int n)
{
    // The mode is looked up or created before laserModeCopy takes the lock.
    return laserModeCopy(getOrCreateLaserMode(n));
}

// The callback runs with the modes' lock held. It must not reach for profile items, because the
// registry's lock is never taken under this one, and it should not keep the reference after it
// returns.
void ZelCNC::editLaserMode(int n, const std::function<void(laser_cutting_mode_t &)> &edit)
{
    laser_cutting_mode_t *mode = getOrCreateLaserMode(n);
    QMutexLocker lock(&m_laserModesLock);
    edit(*mode);
}

void ZelCNC::setLaserFocusAxis(bool on)
{
    QMutexLocker lock(&m_laserModesLock);
    m_laserFocusAxis = on;
}

bool ZelCNC::laserFocusAxis() const
{
    QMutexLocker lock(&m_laserModesLock);
    return m_laserFocusAxis;
}

laser_cutting_mode_t *ZelCNC::getCurrentLaserMode()
{
    // The variable is a floating-point one, hence the rounding. This is the current mode, a
    // different variable from that of the edited mode used by writeLaserMode and readLaserMode.
    return getOrCreateLaserMode(iround(getFVariable(CurrentLaserModeVariable)));
}

// Adds to the object it is given, so keys the caller has already put in remain:
// jsonCutchartSaveCurrent stores the material name beside the mode this way.
void ZelCNC::jsonModeSave(QJsonObject &json, laser_cutting_mode_t *mode)
{
    const laser_cutting_mode_t m = laserModeCopy(mode);
    json.insert(QStringLiteral("ModeName"), m.ModeName);
    json.insert(QStringLiteral("ModeId"), m.ModeId);
    json.insert(QStringLiteral("speed"), m.speed);
    json.insert(QStringLiteral("speed_y"), m.speed_y);
    json.insert(QStringLiteral("on_delay"), m.on_delay);
    json.insert(QStringLiteral("off_delay"), m.off_delay);
    json.insert(QStringLiteral("cut_height"), m.cut.height);
    json.insert(QStringLiteral("cut_height_y"), m.cut_height_y);
    json.insert(QStringLiteral("cut_power"), int(m.cut.power));
    json.insert(QStringLiteral("cut_freq"), int(m.cut.freq));
    json.insert(QStringLiteral("cut_duty"), int(m.cut.duty));
    json.insert(QStringLiteral("cut_gas_type"), int(m.cut.gas_type));
    json.insert(QStringLiteral("cut_gas_pressure"), m.cut.gas_pressure);
    json.insert(QStringLiteral("cut_focus"), m.cut.focus);
    json.insert(QStringLiteral("cut_beam"), m.cut.beam);
    for (int k = 1; k <= 3; ++k) {
        const laser_pierce_cfg &p = m.pierce[k];
        json.insert(pierceKey(k, "height"), p.height);
        json.insert(pierceKey(k, "power"), int(p.power));
        json.insert(pierceKey(k, "freq"), int(p.freq));
        json.insert(pierceKey(k, "duty"), int(p.duty));
        json.insert(pierceKey(k, "gas_type"), int(p.gas_type));
        json.insert(pierceKey(k, "gas_pressure"), p.gas_pressure);
        json.insert(pierceKey(k, "focus"), p.focus);
        json.insert(pierceKey(k, "end_focus"), p.end_focus);
        json.insert(pierceKey(k, "beam"), p.beam);
        json.insert(pierceKey(k, "time"), p.time);
    }
    json.insert(QStringLiteral("ramp_enabled"), m.ramp_enabled);
    json.insert(QStringLiteral("out_pin"), m.out_pin);
    json.insert(QStringLiteral("pierce_type"), m.pierce_type);
    for (int j = 0; j < 4; ++j) {
        json.insert(rampKey("ramp_power", j), m.ramp_power[j]);
        json.insert(rampKey("ramp_freq", j), m.ramp_freq[j]);
        json.insert(rampKey("ramp_duty", j), m.ramp_duty[j]);
        json.insert(rampKey("ramp_speed", j), m.ramp_speed[j]);
    }
}

// Changes just the fields whose keys are present with a fitting type; the others keep what the
// mode had. A "ModeId" in the object renumbers the mode, which is why the laser file loaders strip
// it first.
void ZelCNC::jsonModeLoad(QJsonObject json, laser_cutting_mode_t *mode)
{
    const ModeReader r{json};
    {
        // Held over all the fields, so laserModeCopy on another thread cannot return a half-loaded
        // mode.
        QMutexLocker lock(&m_laserModesLock);
        laser_cutting_mode_t &m = *mode;
        r.text(QStringLiteral("ModeName"), m.ModeName);
        r.integer(QStringLiteral("ModeId"), m.ModeId);
        r.real(QStringLiteral("speed"), m.speed);
        r.real(QStringLiteral("speed_y"), m.speed_y);
        // The delays go through the truncating reader: 12.7 loads as 12, whereas a pierce_type of
        // 1.5 below loads as 0.
        r.delay(QStringLiteral("on_delay"), m.on_delay);
        r.delay(QStringLiteral("off_delay"), m.off_delay);
        r.real(QStringLiteral("cut_height"), m.cut.height);
        r.real(QStringLiteral("cut_height_y"), m.cut_height_y);
        r.word(QStringLiteral("cut_power"), m.cut.power);
        r.word(QStringLiteral("cut_freq"), m.cut.freq);
        r.word(QStringLiteral("cut_duty"), m.cut.duty);
        r.byte(QStringLiteral("cut_gas_type"), m.cut.gas_type);
        r.real(QStringLiteral("cut_gas_pressure"), m.cut.gas_pressure);
        r.real(QStringLiteral("cut_focus"), m.cut.focus);
        r.real(QStringLiteral("cut_beam"), m.cut.beam);
        // The keys come field by field over the three stages, as the object lists them.
        for (int k = 1; k <= 3; ++k)
            r.real(pierceKey(k, "height"), m.pierce[k].height);
        for (int k = 1; k <= 3; ++k)
            r.word(pierceKey(k, "power"), m.pierce[k].power);
        for (int k = 1; k <= 3; ++k)
            r.word(pierceKey(k, "freq"), m.pierce[k].freq);
        for (int k = 1; k <= 3; ++k)
            r.word(pierceKey(k, "duty"), m.pierce[k].duty);
        for (int k = 1; k <= 3; ++k)
            r.byte(pierceKey(k, "gas_type"), m.pierce[k].gas_type);
        for (int k = 1; k <= 3; ++k)
            r.real(pierceKey(k, "gas_pressure"), m.pierce[k].gas_pressure);
        for (int k = 1; k <= 3; ++k)
            r.real(pierceKey(k, "focus"), m.pierce[k].focus);
        for (int k = 1; k <= 3; ++k)
            r.real(pierceKey(k, "end_focus"), m.pierce[k].end_focus);
        for (int k = 1; k <= 3; ++k)
            r.real(pierceKey(k, "beam"), m.pierce[k].beam);
        for (int k = 1; k <= 3; ++k)
            r.real(pierceKey(k, "time"), m.pierce[k].time);
        r.flag(QStringLiteral("ramp_enabled"), m.ramp_enabled);
        r.integer(QStringLiteral("out_pin"), m.out_pin);
        r.integer(QStringLiteral("pierce_type"), m.pierce_type);
        for (int j = 0; j < 4; ++j)
            r.integer(rampKey("ramp_power", j), m.ramp_power[j]);
        for (int j = 0; j < 4; ++j)
            r.integer(rampKey("ramp_freq", j), m.ramp_freq[j]);
        for (int j = 0; j < 4; ++j)
            r.integer(rampKey("ramp_duty", j), m.ramp_duty[j]);
        for (int j = 0; j < 4; ++j)
            r.integer(rampKey("ramp_speed", j), m.ramp_speed[j]);
    }
    // Called after the block above has released the lock, because it takes the same lock again
    // through laserModeCopy.
    updateCutProcessLaserVars(mode);
}

// Publishes one mode in fixed variables, whatever its number, while updateCutProcessLaserVars
// gives each mode its own slot. The speed goes to both 7605 and 8411, the power to both 8422 and
// 8291.
void ZelCNC::cutprocessLaser2vars(laser_cutting_mode_t *mode)
{
    if (!mode)
        return;
    const laser_cutting_mode_t m = laserModeCopy(mode);
    addGVariable(7605, m.speed);
    addGVariable(8411, m.speed);
    addGVariable(8418, m.speed_y);
    addGVariable(8427, m.cut_height_y);
    addGVariable(8421, m.cut.height);
    addGVariable(8422, m.cut.power);
    setGVariable(8291, m.cut.power);
    addGVariable(8423, m.cut.freq);
    addGVariable(8424, m.cut.duty);
}

// The slot is the block's start plus twenty for each field plus the mode number. Mode 3 has its
// power in 12003, speed in 12023, cut height in 12063 and the time of pierce stage 3 in 12143.
void ZelCNC::updateCutProcessLaserVars(laser_cutting_mode_t *mode)
{
    if (!mode)
        return;
    const laser_cutting_mode_t m = laserModeCopy(mode);
    // A negative number would fall into the field before: the speed of mode -1 would land in
    // 12019, the power of mode 19.
    if (m.ModeId < 0)
        return;
    if (m.ModeId >= ModeBlockModes) {
        // Mode 20's power would land on mode 0's speed.
        qDebug() << "ZelCNC::updateCutProcessLaserVars: mode" << m.ModeId
                 << "has no slot in the G-variables 12000 to 12159";
        return;
    }
    // The position in this list decides which twenty variables a field gets. jsonCutchartSave
    // walks the same eight groups on a die board, so reordering the list changes what it reads
    // there.
    const double fields[] = {double(m.cut.power), m.speed,          m.speed_y,
                             m.cut.height,        m.cut_height_y,   double(m.cut.freq),
                             double(m.cut.duty),  m.pierce[3].time};
    int base = ModeBlockFirst;
    for (const double value : fields) {
        addGVariable(base + m.ModeId, value);
        base += ModeBlockModes;
    }
}

// Shows a mode in the edit items, overwriting what they held. Edits not yet taken over by
// writeLaserMode are lost, so callers that must keep them run that first.
void ZelCNC::saveLaserMode2Preset(laser_cutting_mode_t *mode)
{
    if (!mode)
        return;
    // A private, writable copy: editFields needs pointers to fields, and with them aimed at the
    // copy the items can be set without holding the modes' lock.
    laser_cutting_mode_t m = laserModeCopy(mode);
    const QVector<EditField> fields = editFields(m);
    setItem(fields[0].name, m.speed);
    // speed-y, like height-y and the mode name below, is not in editFields; it goes out to its
    // item but writeLaserMode does not bring it back.
    addItem(editName("cut", "speed-y"), m.speed_y);
    setGVariable(EditedRampVariable, m.ramp_enabled ? 1 : 0);
    setItem(fields[1].name, m.cut.height);
    addItem(editName("cut", "height-y"), m.cut_height_y);
    setItem(QStringLiteral("preset-laser-mode-name"), m.ModeName);
    setSVariable(EditedNameVariable, m.ModeName);
    // Entries 0 and 1, the cut speed and height, are already written above.
    for (int i = 2; i < fields.size(); ++i)
        setItem(fields[i].name, fields[i].value());
    for (int r = 0; r < 4; ++r)
        addItem(rampItem(r), rampText(rampArray(m, r)));
}

void ZelCNC::writeLaserMode(laser_cutting_mode_t *mode)
{
    if (!mode)
        return;
    // The items are read first: the registry's lock is never taken under the modes' lock.
    laser_cutting_mode_t read;
    // Points into the scratch mode, while the second list below points into the shared one. Both
    // come from editFields, so index i means the same field in each.
    const QVector<EditField> readFields = editFields(read);
    QVector<bool> found(readFields.size(), false);
    for (int i = 0; i < readFields.size(); ++i) {
        bool ok = false;
        const double x = getItemValue(readFields[i].name, ok);
        // A missing item would read as -1, which the laser would be sent and the presets keep.
        if (!ok || !std::isfinite(x)) {
            qDebug() << "ZelCNC::writeLaserMode: no edit item" << readFields[i].name
                     << "- its field stays";
            continue;
        }
        // Stored through the scratch field, so the conversion to the field's width happens here:
        // 12.9 for a power becomes 12.
        readFields[i].set(x);
        found[i] = true;
    }
    bool rampFound[4] = {false, false, false, false};
    for (int r = 0; r < 4; ++r) {
        QString text;
        {
            // The item pointer is used just while the lock is held; what leaves the block is the
            // copied text.
            QMutexLocker lock(registry().documentLock());
            const KXmlItem *item = getItem(rampItem(r));
            if (!item)
                continue;
            text = item->TextValue;
        }
        // A text without exactly four parts gives false, and the mode keeps its old ramp array.
        rampFound[r] = readRampText(text, rampArray(read, r));
    }
    // Read before the modes' lock, as the items are. Unlike them it has no found flag: the ramp
    // switch is taken over on each call.
    const bool ramp = iround(getFVariable(EditedRampVariable)) != 0;

    // Everything is gathered by now, so the lock covers plain copies, and other threads see the
    // mode either before or after the whole edit.
    QMutexLocker lock(&m_laserModesLock);
    laser_cutting_mode_t &m = *mode;
    const QVector<EditField> fields = editFields(m);
    for (int i = 0; i < fields.size(); ++i)
        if (found[i])
            fields[i].set(readFields[i].value());
    m.ramp_enabled = ramp;
    for (int r = 0; r < 4; ++r)
        if (rampFound[r])
            std::copy(rampArray(read, r), rampArray(read, r) + 4, rampArray(m, r));
}

void ZelCNC::writeLaserMode()
{
    writeLaserMode(getOrCreateLaserMode(iround(getFVariable(EditedLaserModeVariable))));
}

// Goes from the mode to the screen, the reverse of writeLaserMode(). It discards pending edits, so
// jsonCutchartSave calls it after reloadLaserPresetTab has stored them.
void ZelCNC::readLaserMode()
{
    laser_cutting_mode_t *mode =
        getOrCreateLaserMode(iround(getFVariable(EditedLaserModeVariable)));
    saveLaserMode2Preset(mode);
    const laser_cutting_mode_t m = laserModeCopy(mode);
    setGVariable(EditedRampVariable, m.ramp_enabled ? 1 : 0);
    setSVariable(EditedNameVariable, m.ModeName);
}

// Stores the edited mode, then switches to another one. With mode 2 edited and preset 5, the items
// go into mode 2 and its G-variable slots, the variable becomes 5, and the items are refilled from
// mode 5. Storing must come first, since the refill overwrites the items.
void ZelCNC::reloadLaserPresetTab(int preset)
{
    const int edited = iround(getFVariable(EditedLaserModeVariable));
    laser_cutting_mode_t *mode = getOrCreateLaserMode(edited);
    writeLaserMode(mode);
    updateCutProcessLaserVars(mode);
    // Called with the number already being edited, it just stores the edits, which
    // jsonCutchartSave uses before writing the file.
    if (preset == edited)
        return;
    // A plain store: the variable's own write would come back here.
    setVariable(EditedLaserModeVariable, preset);
    laser_cutting_mode_t *next = getOrCreateLaserMode(preset);
    setSVariable(EditedNameVariable, laserModeCopy(next).ModeName);
    saveLaserMode2Preset(next);
}

void ZelCNC::lasersettings_save1(int n)
{
    // Copied before the document lock is taken, so the modes' lock is not requested while that one
    // is held.
    const laser_cutting_mode_t m = laserModeSnapshot(n);
    // Mode 3 gets the items "cnc-preset3-laser-cut" and "cnc-preset3-laser-pierce1" to
    // "cnc-preset3-laser-pierce3". Their own value is 0; the data is in the attributes.
    const QString prefix = QStringLiteral("cnc-preset%1-laser-").arg(n);
    const laser_pierce_cfg *const steps[] = {&m.cut, &m.pierce[1], &m.pierce[2], &m.pierce[3]};
    static const char *const groups[] = {"cut", "pierce1", "pierce2", "pierce3"};
    // The writer thread copies the documents under this lock.
    QMutexLocker lock(registry().documentLock());
    KXmlItem *cut = nullptr;
    for (int g = 0; g < 4; ++g) {
        KXmlItem *item = addItem(prefix + QLatin1String(groups[g]), 0.0);
        if (!item)
            continue;
        const laser_pierce_cfg &step = *steps[g];
        item->setAttributeD(QStringLiteral("height"), step.height);
        item->setAttributeD(QStringLiteral("power"), step.power);
        item->setAttributeD(QStringLiteral("freq"), step.freq);
        item->setAttributeD(QStringLiteral("duty"), step.duty);
        item->setAttributeD(QStringLiteral("gas-type"), step.gas_type);
        item->setAttributeD(QStringLiteral("gas-pressure"), step.gas_pressure);
        // The time and end focus exist for the pierce stages, not for the cut in group 0.
        if (g > 0)
            item->setAttributeD(QStringLiteral("time"), step.time);
        item->setAttributeD(QStringLiteral("focus"), step.focus);
        if (g > 0)
            item->setAttributeD(QStringLiteral("end-focus"), step.end_focus);
        else
            cut = item;
    }
    // The values of the mode as a whole are attributes of the cut item; without it they are not
    // written.
    if (!cut)
        return;
    for (int j = 0; j < 3; ++j) {
        const QString point = QString::number(j);
        cut->setAttributeD(QStringLiteral("dyn-freq") + point, m.ramp_freq[j]);
        cut->setAttributeD(QStringLiteral("dyn-duty") + point, m.ramp_duty[j]);
        cut->setAttributeD(QStringLiteral("dyn-power") + point, m.ramp_power[j]);
        cut->setAttributeD(QStringLiteral("dyn-speed") + point, m.ramp_speed[j]);
    }
    cut->setAttribute(QStringLiteral("pierce-type"), m.pierce_type);
    cut->setAttributeD(QStringLiteral("speed"), m.speed);
    cut->setAttributeD(QStringLiteral("speed-y"), m.speed_y);
    // The spelling the profiles and the preset reader use.
    cut->setAttributeD(QStringLiteral("cut-heigth-y"), m.cut_height_y);
    cut->setAttribute(QStringLiteral("ramp"), m.ramp_enabled ? 1 : 0);
    cut->setAttribute(QStringLiteral("modename"), m.ModeName);
}

// Each mode takes and releases the document lock on its own, so a profile copy made meanwhile may
// hold some modes new and others old. Modes that do not exist yet are created by the snapshot and
// saved too.
void ZelCNC::lasersettings_save()
{
    for (int n = 0; n < LaserPresets; ++n)
        lasersettings_save1(n);
}
