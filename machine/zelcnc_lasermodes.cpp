// ZelCNC's laser cut chart: the mode table's record, the current mode, a mode's JSON object
// and the G-variables the modes are published in.

#include <machine/zelcnc.h>

#include <core/numeric.h>

#include <QDebug>
#include <QJsonValue>
#include <QMutexLocker>

#include <cmath>
#include <limits>

namespace {

constexpr int CurrentLaserModeVariable = 8470;
// The per-mode block: eight fields of modes 0 to 19 from 12000 on.
constexpr int ModeBlockFirst = 12000;
constexpr int ModeBlockModes = 20;

// A whole number within the 32-bit range, otherwise 0.
int wholeOrZero(double v)
{
    if (!std::isfinite(v) || v != std::trunc(v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return 0;
    return int(v);
}

// Toward zero; beyond the 32-bit range 0.
int truncatedOrZero(double v)
{
    const double t = std::trunc(v);
    if (!std::isfinite(t) || t < std::numeric_limits<int>::min() ||
        t > std::numeric_limits<int>::max())
        return 0;
    return int(t);
}

// The field readers of jsonModeLoad: a key of another JSON type leaves the field as it is.
struct ModeReader {
    const QJsonObject &json;

    bool number(const QString &key, double &out) const
    {
        const QJsonValue v = json.value(key);
        if (!v.isDouble())
            return false;
        out = v.toDouble();
        return true;
    }
    void real(const QString &key, double &field) const { number(key, field); }
    void integer(const QString &key, int &field) const
    {
        double v = 0.0;
        if (number(key, v))
            field = wholeOrZero(v);
    }
    void delay(const QString &key, int &field) const
    {
        double v = 0.0;
        if (number(key, v))
            field = truncatedOrZero(v);
    }
    void word(const QString &key, qint16 &field) const
    {
        double v = 0.0;
        if (number(key, v))
            field = qint16(quint16(quint32(wholeOrZero(v)) & 0xffffu));
    }
    void byte(const QString &key, qint8 &field) const
    {
        double v = 0.0;
        if (number(key, v))
            field = qint8(quint8(quint32(wholeOrZero(v)) & 0xffu));
    }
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

QString pierceKey(int k, const char *name)
{
    return QStringLiteral("pierce%1_").arg(k) + QLatin1String(name);
}

QString rampKey(const char *name, int j)
{
    return QLatin1String(name) + QString::number(j);
}

} // namespace

void ZelCNC::initLaserCutchart()
{
    QMutexLocker lock(&m_laserModesLock);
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
    return getOrCreateLaserMode(iround(getFVariable(CurrentLaserModeVariable)));
}

void ZelCNC::jsonModeSave(QJsonObject &json, laser_cutting_mode_t *mode)
{
    laser_cutting_mode_t m;
    {
        QMutexLocker lock(&m_laserModesLock);
        m = *mode;
    }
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

void ZelCNC::jsonModeLoad(QJsonObject json, laser_cutting_mode_t *mode)
{
    const ModeReader r{json};
    {
        QMutexLocker lock(&m_laserModesLock);
        laser_cutting_mode_t &m = *mode;
        r.text(QStringLiteral("ModeName"), m.ModeName);
        r.integer(QStringLiteral("ModeId"), m.ModeId);
        r.real(QStringLiteral("speed"), m.speed);
        r.real(QStringLiteral("speed_y"), m.speed_y);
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
    updateCutProcessLaserVars(mode);
}

void ZelCNC::cutprocessLaser2vars(laser_cutting_mode_t *mode)
{
    if (!mode)
        return;
    laser_cutting_mode_t m;
    {
        QMutexLocker lock(&m_laserModesLock);
        m = *mode;
    }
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

void ZelCNC::updateCutProcessLaserVars(laser_cutting_mode_t *mode)
{
    if (!mode)
        return;
    laser_cutting_mode_t m;
    {
        QMutexLocker lock(&m_laserModesLock);
        m = *mode;
    }
    if (m.ModeId < 0)
        return;
    if (m.ModeId >= ModeBlockModes) {
        // Mode 20's power would land on mode 0's speed.
        qDebug() << "ZelCNC::updateCutProcessLaserVars: mode" << m.ModeId
                 << "has no slot in the G-variables 12000 to 12159";
        return;
    }
    const double fields[] = {double(m.cut.power), m.speed,          m.speed_y,
                             m.cut.height,        m.cut_height_y,   double(m.cut.freq),
                             double(m.cut.duty),  m.pierce[3].time};
    int base = ModeBlockFirst;
    for (const double value : fields) {
        addGVariable(base + m.ModeId, value);
        base += ModeBlockModes;
    }
}
