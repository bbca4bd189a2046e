/*
 * Keeps one program-wide table from view names to makers, so that a panel can build a view knowing
 * only its name.
 */
#include <screen/zelviewfactories.h>

#include <QHash>

static QHash<QString, ZelViewFactories::Factory> &factories()
{
    // Created on first use, so a registration made during static initialisation already finds it.
    static QHash<QString, ZelViewFactories::Factory> table;
    return table;
}

void ZelViewFactories::setFactory(const QString &name, Factory factory)
{
    // A second registration under the same name replaces the first; empty factories are never
    // stored, so make can call whatever it finds.
    if (factory)
        factories().insert(name, std::move(factory));
    else
        factories().remove(name);
}

bool ZelViewFactories::has(const QString &name)
{
    return factories().contains(name);
}

QWidget *ZelViewFactories::make(const QString &name, QWidget *parent,
                                QXmlStreamAttributes &attributes, KXmlItem *item)
{
    // constFind adds no entry for an unknown name.
    const auto it = factories().constFind(name);
    return it == factories().constEnd() ? nullptr : (*it)(parent, attributes, item);
}
