#include <machine/machinepositionfile.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cmath>
#include <limits>

const char *const MachinePositionFile::CounterKeys[Counters] = {"x", "y", "z", "a", "b",
                                                                "c", "u", "v", "h", "f"};

static const QString PositionMember = QStringLiteral("machine_position");
static const QString OffsetMember = QStringLiteral("machine_offset");
static const QString PlusKey = QStringLiteral("h");
static const QString FocusKey = QStringLiteral("f");

QByteArray MachinePositionFile::encode(const Values &values)
{
    QJsonObject position;
    for (int i = 0; i < Counters; ++i)
        position.insert(QLatin1String(CounterKeys[i]), values.counters[i]);
    QJsonObject offset;
    offset.insert(PlusKey, values.plusOffset);
    offset.insert(FocusKey, values.focusOffset);
    QJsonObject top;
    top.insert(PositionMember, position);
    top.insert(OffsetMember, offset);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

// A number that truncates to a 32-bit counter; a larger one is as damaged as a text.
static bool counterOf(const QJsonValue &value, qint32 &out)
{
    if (!value.isDouble())
        return false;
    const double t = std::trunc(value.toDouble());
    if (!(t >= double(std::numeric_limits<qint32>::min()) &&
          t <= double(std::numeric_limits<qint32>::max())))
        return false;
    out = qint32(t);
    return true;
}

static bool offsetOf(const QJsonValue &value, double &out)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return false;
    out = value.toDouble();
    return true;
}

void MachinePositionFile::decode(const QByteArray &document, Values &values)
{
    // A parse error gives an empty object: nothing is applied.
    const QJsonObject top = QJsonDocument::fromJson(document).object();
    const QJsonValue position = top.value(PositionMember);
    if (position.isObject()) {
        const QJsonObject counters = position.toObject();
        for (int i = 0; i < Counters; ++i)
            counterOf(counters.value(QLatin1String(CounterKeys[i])), values.counters[i]);
    }
    const QJsonValue offset = top.value(OffsetMember);
    if (offset.isObject()) {
        const QJsonObject offsets = offset.toObject();
        offsetOf(offsets.value(PlusKey), values.plusOffset);
        offsetOf(offsets.value(FocusKey), values.focusOffset);
    }
}
