/*
 * Gathers the profile's shape-library folders as plain records and tells paths inside "lib" from
 * others. The variables document is walked first and its names are remembered; the numbered names
 * it lacks are then looked up one by one.
 */
#include <machine/k2libsettings_item_t.h>

#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

#include <QDir>
#include <QMutexLocker>
#include <QSet>

QList<k2libsettings_item_t *> LibFolders;

static k2libsettings_item_t libraryFolderOf(const KXmlItem *item)
{
    k2libsettings_item_t folder;
    folder.path = item->attribute(QStringLiteral("path"));
    folder.description = item->attribute(QStringLiteral("description"));
    folder.enabled = item->attribute(QStringLiteral("enabled")) == QLatin1String("yes");
    return folder;
}

QList<k2libsettings_item_t> libraryFolderItems()
{
    QList<k2libsettings_item_t> folders;
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    if (!core)
        return folders;
    KItemRegistry &registry = core->registry();
    // Held until return, so the document walk and the later lookups run under one lock.
    QMutexLocker lock(registry.documentLock());
    const QString key = QStringLiteral("cnc-library-path-");
    QSet<QString> named;
    registry.variablesDocument()->Root->findFirst([&](KXmlItem *item, int) {
        const QString name = item->attribute(QStringLiteral("name"));
        if (name.contains(key)) {
            named.insert(name);
            folders.append(libraryFolderOf(item));
        }
        // False keeps findFirst walking, so the matching items are all gathered and not just the
        // first.
        return false;
    });
    for (int i = 1; i <= 99; ++i) {
        // For i = 7 this gives "cnc-library-path-007". The whole name is compared, so an item
        // named "cnc-library-path-7" does not hide it.
        const QString name = key + QString::asprintf("%03d", i);
        if (named.contains(name))
            continue;
        if (const KXmlItem *item = core->getConfigItem(name))
            folders.append(libraryFolderOf(item));
    }
    return folders;
}

bool isFolderOutsideLib(const QString &path)
{
    return path.startsWith(QLatin1Char('~')) || QDir::isAbsolutePath(path);
}
