#include <machine/zelcnc.h>

#include <core/debuglog.h>
#include <core/numeric.h>

#include <QDebug>

static const int GVariableCount = 16000;

ZelCNC::ZelCNC(QObject *parent)
    : QObject(parent), m_registry(this), configItems(m_registry.configItems),
      plcMessageItems(m_registry.plcMessageItems), includeList(m_registry.includeList),
      pendingWorkCoordinates(m_registry.pendingWorkCoordinates), m_variables(GVariableCount, 0.0)
{
    IsDebug.store(true);
    connect(m_registry.toolsSaveTimer(), &QTimer::timeout, this, &ZelCNC::saveXmlTConfig);
    connect(m_registry.plcPushTimer(), &QTimer::timeout, this, &ZelCNC::sendPLCFunctions__);
    zelcnc = this;
}

ZelCNC::~ZelCNC()
{
    IsDebug.store(false);
    if (zelcnc == this)
        zelcnc = nullptr;
}

double ZelCNC::getFVariable(int n)
{
    if (n < 0 || n >= GVariableCount)
        return 0;
    return m_variables.at(n);
}

int ZelCNC::getIVariable(int n)
{
    return iround(getFVariable(n));
}

void ZelCNC::setGVariable(int n, double value)
{
    if (n < 0 || n >= GVariableCount)
        return;
    m_variables[n] = value;
}

void ZelCNC::setVariable(int index, double value)
{
    if (index < 0)
        return;
    if (index >= GVariableCount) {
        qDebug() << "ZelCNC::setVariable(): wrong variable number:" << index;
        return;
    }
    m_variables[index] = value;
}

bool ZelCNC::readCfgValue(KXmlItem *item, double value)
{
    Q_UNUSED(item);
    Q_UNUSED(value);
    return false;
}

void ZelCNC::readCfgTextValue(KXmlItem *item, const QString &text)
{
    Q_UNUSED(item);
    Q_UNUSED(text);
}

void ZelCNC::updateDisplay(KXmlItem *item)
{
    Q_UNUSED(item);
}

void ZelCNC::parseScreenLayout(QXmlStreamReader &reader, bool included)
{
    Q_UNUSED(reader);
    Q_UNUSED(included);
}

void ZelCNC::sendTHC_enabled() {}

void ZelCNC::setThcEnabled(int state)
{
    m_thcEnabled = state;
    sendTHC_enabled();
}

void ZelCNC::announceItemChange(const QString &message)
{
    emit itemValueChanged(message);
}

void ZelCNC::announcePlcItemChange(const QString &message)
{
    emit itemPlcValueChanged(message);
}

void ZelCNC::saveXmlTConfig()
{
    m_registry.toolsSaveTimer()->stop();
}

void ZelCNC::sendPLCFunctions__()
{
    m_registry.plcPushTimer()->stop();
}
