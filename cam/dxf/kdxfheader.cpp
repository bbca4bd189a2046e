/*
 * Stores the header variables of a drawing by name and hands them out by type. While reading,
 * m_current is the variable that takes the value groups, and startVariable moves it on. The typed
 * getters all go through take, which removes the variable, and then takenValue, which checks its
 * kind.
 */
#include <cam/dxf/kdxfheader.h>

#include <cam/dxf/dxfreader.h>

namespace
{

// The value of a variable taken out of the store, into *out when it is of the kind asked for.
template <typename T>
bool takenValue(const std::unique_ptr<KDxfVariant> &variant, KDxfVariant::Kind kind,
                T (KDxfVariant::*value)() const, T *out)
{
    // On failure *out keeps what the caller put there, so a default set beforehand survives.
    if (!variant || variant->kind() != kind)
        return false;
    *out = (variant.get()->*value)();
    return true;
}

} // namespace

void KDxfHeader::parseCode(int code, dxfReader *reader)
{
    if (code == 9) {
        QString name = reader->stringValue();
        if (m_version < 5 && name == QLatin1String("$DIMUNIT"))
            name = QStringLiteral("$DIMLUNIT");
        m_name = name;
        startVariable(name);
        return;
    }
    // No variable is open before the first 9, or once the current one has been taken out.
    if (!m_current)
        return;
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
    case 390:
        m_current->setString(code, reader->stringValue());
        break;
    case 10:
        // Starts the point with y and z at 0 for the 20 and 30 to fill in, so a pair 10 = 5, 20 =
        // 3 gives (5, 3, 0).
        m_current->setCoord(code, KDxfCoord(reader->doubleValue(), 0, 0));
        break;
    case 20:
        m_current->setCoordY(reader->doubleValue());
        break;
    case 30:
        m_current->setCoordZ(reader->doubleValue());
        break;
    case 40:
    case 50:
        m_current->setDouble(code, reader->doubleValue());
        break;
    case 62:
    case 70:
    case 280:
    case 290:
    case 370:
    case 380:
        m_current->setInt(code, reader->intValue());
        break;
    default:
        break;
    }
}

KDxfVariant *KDxfHeader::startVariable(const QString &name)
{
    std::unique_ptr<KDxfVariant> &slot = m_variables[name];
    // Destroys a variable already stored under the name. If that was the current one, m_current
    // would dangle but for the next line.
    slot.reset(new KDxfVariant);
    m_current = slot.get();
    return m_current;
}

std::unique_ptr<KDxfVariant> KDxfHeader::take(const QString &name)
{
    const auto found = m_variables.find(name);
    if (found == m_variables.end())
        return nullptr;
    // Moved out before the erase, which destroys the map's slot. The caller owns the variable from
    // here on.
    std::unique_ptr<KDxfVariant> variant = std::move(found->second);
    m_variables.erase(found);
    // The value groups that may still follow have no variable to go to.
    if (variant.get() == m_current)
        m_current = nullptr;
    return variant;
}

bool KDxfHeader::getDouble(const QString &name, double *out)
{
    return takenValue(take(name), KDxfVariant::Double, &KDxfVariant::doubleValue, out);
}

// Trying one kind after another does not work: getInt on a double fails and removes it, so a
// getDouble afterwards finds nothing.
bool KDxfHeader::getInt(const QString &name, int *out)
{
    return takenValue(take(name), KDxfVariant::Integer, &KDxfVariant::intValue, out);
}

bool KDxfHeader::getStr(const QString &name, QString *out)
{
    return takenValue(take(name), KDxfVariant::String, &KDxfVariant::stringValue, out);
}

bool KDxfHeader::getCoord(const QString &name, KDxfCoord *out)
{
    return takenValue(take(name), KDxfVariant::Coord, &KDxfVariant::coordValue, out);
}

void KDxfHeader::addDouble(const QString &name, double value, int code)
{
    startVariable(name)->setDouble(code, value);
}

void KDxfHeader::addInt(const QString &name, int value, int code)
{
    startVariable(name)->setInt(code, value);
}

void KDxfHeader::addCoord(const QString &name, const KDxfCoord &value, int code)
{
    startVariable(name)->setCoord(code, value);
}

void KDxfHeader::addStr(const QString &name, const QString &value, int code)
{
    startVariable(name)->setString(code, value);
}

// Looks without removing. The pointer holds until the variable is taken or its name is started
// again.
const KDxfVariant *KDxfHeader::variable(const QString &name) const
{
    const auto found = m_variables.find(name);
    return found == m_variables.end() ? nullptr : found->second.get();
}
