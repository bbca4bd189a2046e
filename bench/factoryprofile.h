#pragma once

#include <core/kglobal.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// The factory profile "default" (ZEL_FACTORY_PROFILE, the sources' copy) copied into a
// temporary profiles folder and put in force while this lives; the profile in force before
// comes back after.
class FactoryProfileCopy
{
public:
    FactoryProfileCopy() : m_saved(kglobal)
    {
        kglobal.profilesRoot = m_home.filePath(QStringLiteral("profiles"));
        kglobal.currentProfile = QStringLiteral("default");
        const QString source = QStringLiteral(ZEL_FACTORY_PROFILE);
        const QString target = kglobal.profileFolder(kglobal.currentProfile);
        QDir().mkpath(target);
        for (QDirIterator it(source, QDir::Files); it.hasNext();) {
            const QString from = it.next();
            if (!QFile::copy(from, target + from.mid(source.size())))
                m_copied = false;
        }
    }
    ~FactoryProfileCopy() { kglobal = m_saved; }
    FactoryProfileCopy(const FactoryProfileCopy &) = delete;
    FactoryProfileCopy &operator=(const FactoryProfileCopy &) = delete;

    // False when a file of the profile could not be copied.
    bool copied() const { return m_copied; }

private:
    QTemporaryDir m_home;
    kglobal_t m_saved;
    bool m_copied = true;
};
