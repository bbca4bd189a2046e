/*
 * Lets callers reach the items through the core object: most calls pass their arguments to
 * m_registry unchanged and return its answer, so what happens on an unknown name is decided there.
 * setItemAttribute and removeItem do more: both hold the registry's document lock over a lookup
 * and the change that follows, and removeItem also clears the core object's own itemList.
 */
#include <machine/zelcnc.h>

#include <QMutexLocker>

// The item registry and the profile parsers of the core object: each member hands over to the
// registry, which keeps the documents.

KXmlItem *ZelCNC::getItem(const QString &name)
{
    return m_registry.getItem(name);
}

// Goes to the registry's configSetting, a separate lookup from the one behind getItem.
KXmlItem *ZelCNC::getConfigItem(const QString &name)
{
    return m_registry.configSetting(name);
}

void ZelCNC::setItemAttribute(const QString &name, const QString &attribute, const QString &value)
{
    QMutexLocker lock(m_registry.documentLock());
    // An unknown name changes nothing and the caller is not told. The lock covers lookup and write
    // together, so no other holder of it can remove the item in between.
    if (KXmlItem *item = m_registry.getItem(name))
        item->setAttribute(attribute, value);
}

KXmlItem *ZelCNC::getScreenItem(const QString &name)
{
    return m_registry.getScreenItem(name);
}

KXmlItem *ZelCNC::getPItem(const QString &pname)
{
    return m_registry.getPItem(pname);
}

KXmlItem *ZelCNC::getPFunc(const QString &name)
{
    return m_registry.getPFunc(name);
}

double ZelCNC::getPItemValue(const QString &pname)
{
    return m_registry.getPItemValue(pname);
}

// This form reports through ok whether there was a value; jobStartTimeout relies on such a flag to
// fall back to 30.
double ZelCNC::getItemValue(const QString &name, bool &ok)
{
    return m_registry.getItemValue(name, ok);
}

double ZelCNC::getItemValue(const QString &name)
{
    return m_registry.getItemValue(name);
}

// The argument's type picks the overload: 5 goes to the int form and 5.0 to this one, while a long
// fits both equally and does not compile.
KXmlItem *ZelCNC::addItem(const QString &name, double value)
{
    return m_registry.addItem(name, value);
}

KXmlItem *ZelCNC::addItem(const QString &name, int value)
{
    return m_registry.addItem(name, value);
}

KXmlItem *ZelCNC::addItem(const QString &name, const QString &text)
{
    return m_registry.addItem(name, text);
}

KXmlItem *ZelCNC::addItem(QString name, QString text, QString tag)
{
    return m_registry.addItem(name, text, tag);
}

void ZelCNC::appendItem(const QString &name, const QString &text)
{
    m_registry.appendItem(name, text);
}

KXmlItem *ZelCNC::addPItem(const QString &pname, double value)
{
    return m_registry.addPItem(pname, value);
}

bool ZelCNC::setItem(const QString &name, const QString &text)
{
    return m_registry.setItem(name, text);
}

KXmlItem *ZelCNC::setItem(const QString &name, double value)
{
    return m_registry.setItem(name, value);
}

void ZelCNC::setItem(KXmlItem *item, double value)
{
    m_registry.setItem(item, value);
}

bool ZelCNC::set123Item(const QString &name, double value)
{
    return m_registry.set123Item(name, value);
}

KXmlItem *ZelCNC::setPItem(const QString &pname, double value)
{
    return m_registry.setPItem(pname, value);
}

void ZelCNC::setPItem(KXmlItem *item, double value)
{
    m_registry.setPItem(item, value);
}

void ZelCNC::toggleItem(KXmlItem *item)
{
    m_registry.toggleItem(item);
}

double ZelCNC::changeItem(const QString &name, double steps)
{
    return m_registry.changeItem(name, steps);
}

void ZelCNC::changeItem(KXmlItem *item, double steps)
{
    m_registry.changeItem(item, steps);
}

void ZelCNC::updateItem(const QString &name, const QString &text)
{
    m_registry.updateItem(name, text);
}

// The value is a non-const reference, so the caller must pass a variable and may find it changed
// afterwards.
bool ZelCNC::updateItem(const QString &name, double &value, bool display)
{
    return m_registry.updateItem(name, value, display);
}

void ZelCNC::removeItem(const QString &name)
{
    // The item list keeps no pointer to the item or its children; the GUI thread walks it
    // under the document lock.
    QMutexLocker lock(m_registry.documentLock());
    // An unknown name skips the clean-up of itemList, yet the registry is still asked to remove
    // it.
    if (KXmlItem *item = getItem(name)) {
        // Starts with the item itself, then buildList gets the same vector for what lies below it.
        // A pointer listed twice does no harm, because removeAll ignores values that are absent.
        QVector<KXmlItem *> gone{item};
        item->buildList(&gone);
        for (KXmlItem *removed : qAsConst(gone))
            itemList.removeAll(removed);
    }
    // Comes last because the loop above needs the item still in its tree to find the children.
    m_registry.removeItem(name);
}

void ZelCNC::parseSettings(QXmlStreamReader &reader, KXmlConfig *doc, QString fileName,
                           QList<KXmlItem> *list)
{
    m_registry.parseSettings(reader, doc, fileName, list);
}

void ZelCNC::parseConfig(QXmlStreamReader &reader, QList<KXmlItem> *list, bool included)
{
    m_registry.parseConfig(reader, list, included);
}

void ZelCNC::includeXml(QString name)
{
    m_registry.includeXml(name);
}

bool ZelCNC::validateXml(QString text, QStringList &errors)
{
    return KItemRegistry::validateXml(text, errors);
}
