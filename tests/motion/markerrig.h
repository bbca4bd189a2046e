#pragma once

// What the head-control board driver's tests share: the unit played by a fake board on
// 127.0.0.1, the payloads of the driver's keep-alive, and a driver set up against the unit
// with its ROM image in a temporary profiles folder.
#include "linkrig.h"

#include <core/kglobal.h>
#include <motion/ccommon_master.h>
#include <motion/crudp_master.h>
#include <motion/markerdevice.h>
#include <support/fakeboard.h>
#include <support/fakecorebase.h>
#include <support/testfiles.h>

#include <QTemporaryDir>
#include <QtTest>

// A 'v' write of the driver: record type 2, the first variable, the mask and the values.
inline QByteArray variablesPayload(int first, unsigned mask, std::initializer_list<int> values)
{
    QByteArray p = bytes({118, 2, 7 + 2 * int(values.size()), first, int(mask & 0xFF),
                          int((mask >> 8) & 0xFF), int((mask >> 16) & 0xFF), int(mask >> 24)});
    for (int v : values)
        p += bytes({v & 0xFF, (v >> 8) & 0xFF});
    return p;
}

// A mailbox write: variables 212, 213 and 214 = code, low word, high word.
inline QByteArray mailboxPayload(int code, int low, int high)
{
    return variablesPayload(212, 7, {code, low, high});
}

inline bool isKeepAlive(const QByteArray &payload)
{
    return payload == bytes({86}) ||
           payload == mailboxPayload(222, int(MarkerDevice::KeepAliveValue & 0xFFFF),
                                     int(MarkerDevice::KeepAliveValue >> 16));
}

// The profiles folder of the tests: kglobal points at it for the rig's life.
class ScopedProfilesFolder
{
public:
    ScopedProfilesFolder() : m_saved(kglobal), m_home(dir.path(), dir.path())
    {
        kglobal.profilesRoot = dir.path() + QStringLiteral("/profiles");
        kglobal.currentProfile = QStringLiteral("machine");
    }
    ~ScopedProfilesFolder() { kglobal = m_saved; }
    QString imagePath(const QString &name) const
    {
        return kglobal.profilesRoot + QStringLiteral("/machine/plc.data/") + name;
    }

    QTemporaryDir dir;

private:
    kglobal_t m_saved;
    ScopedHomeAndWorkingDir m_home;
};

// The driver of unit 1 against a fake board on a port of 127.0.0.1 the system picks; its link
// binds ports the system picks too.
struct MarkerRig {
    MarkerRig() : scope(&core)
    {
        CRUDP_Master::MasterPort = 0;
        device = new MarkerDevice(new CCommon_Master(0));
        device->unitAddress = QStringLiteral("127.0.0.1");
        device->unitPort = unit.port();
        device->unitNumber = 1;
        device->romFileName = QStringLiteral("head.rom");
    }
    ~MarkerRig() { delete device; }

    // The payloads the unit received, in order, the keep-alive left out.
    QList<QByteArray> commands() const
    {
        QList<QByteArray> out;
        for (const QByteArray &p : unit.payloads()) {
            if (!isKeepAlive(p))
                out << p;
        }
        return out;
    }

    // Starts the link and waits for the writer's first poll, so that the unit's frames are
    // dispatched from then on.
    void startLink()
    {
        device->start();
        waitForTheLink();
    }
    void waitForTheLink()
    {
        QTRY_VERIFY(!unit.datagrams().isEmpty());
        QTRY_VERIFY(device->master->reader->processing);
    }

    FakeCoreBase core;
    ScopedCoreObject scope;
    ScopedProfilesFolder profiles;
    FakeBoard unit;
    MarkerDevice *device = nullptr;
};
