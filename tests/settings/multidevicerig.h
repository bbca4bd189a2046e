#pragma once

#include "settingspagerig.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <core/zelcnc_hw_t.h>
#include <machine/zelcnc.h>
#include <motion/markerdevice.h>
#include <motion/markermutex.h>
#include <settings/k2tab2multidev.h>
#include <settings/k2tabmultidevice.h>
#include <support/fakeboard.h>
#include <support/testfiles.h>

#include <QDir>
#include <QtTest>
#include <memory>
#include <vector>

// Three fake units, a profile "heads" under a profiles folder of its own whose variables file
// holds `items` (with "%1" to "%3" replaced by the units' ports) and whose "plc.data" holds
// `roms`, a core object that loaded it, and the extra devices group over it, shown on its
// devices page.
struct MultiDeviceRig {
    explicit MultiDeviceRig(const QByteArray &items = QByteArray(),
                            const QStringList &roms = {QStringLiteral("b.rom"),
                                                       QStringLiteral("a.rom")})
        : savedRoot(kglobal.profilesRoot), savedProfile(kglobal.currentProfile)
    {
        for (int i = 0; i < 3; ++i)
            boards.push_back(std::make_unique<FakeBoard>());
        kglobal.profilesRoot = root.filePath(QStringLiteral("profiles"));
        kglobal.currentProfile = QStringLiteral("heads");
        profile = kglobal.profileFolder(kglobal.currentProfile);
        QDir().mkpath(profile + QStringLiteral("/plc.data"));
        for (const QString &rom : roms)
            writeTestFile(profile + QStringLiteral("/plc.data/") + rom, QByteArray(300, '\x5a'));
        QString text = QString::fromUtf8(items);
        for (int i = 0; i < 3; ++i)
            text.replace(QStringLiteral("%%1").arg(i + 1),
                         QString::number(boards[size_t(i)]->port()));
        writeTestFile(profile + QStringLiteral("/cnc-variables.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          text.toUtf8() + "\n</zelcnc-variables>\n");
        core = std::make_unique<SettingsPageCore>();
        core->loadXmlVariables(profile);
        group = std::make_unique<K2Tab2Multidev>();
        group->resize(1200, 900);
        group->show();
        page = group->devices;
    }
    ~MultiDeviceRig()
    {
        group.reset();
        core.reset();
        kglobal.profilesRoot = savedRoot;
        kglobal.currentProfile = savedProfile;
    }
    // The page hidden and shown again, as the operator leaves it and comes back.
    void showAgain()
    {
        group->hide();
        group->show();
    }
    // The main document written to its file and loaded into a new core object, as at the next
    // start; the group stays.
    void reload()
    {
        core->saveXmlXConfig_thread(false);
        core.reset();
        core = std::make_unique<SettingsPageCore>();
        core->loadXmlVariables(profile);
    }
    QString attribute(int device, const char *name) const
    {
        return itemAttribute(QString::asprintf("cnc-multidev-device-%d", device), name);
    }
    QString itemAttribute(const QString &item, const char *name) const
    {
        KXmlItem *found = core->getItem(item);
        return found ? found->attribute(QLatin1String(name)) : QStringLiteral("<no item>");
    }
    // The names of the item's attributes in their order.
    QStringList attributeNames(const QString &item) const
    {
        QStringList names;
        if (const KXmlItem *found = core->getItem(item)) {
            for (const QXmlStreamAttribute &a : qAsConst(found->Attributes))
                names << a.name().toString();
        }
        return names;
    }
    // Rows 1 to `rows` ticked, each on 127.0.0.1 with image `rom`.
    void fillRows(int rows, const QString &rom = QStringLiteral("a.rom"))
    {
        for (int i = 0; i < rows; ++i) {
            page->enabled[size_t(i)]->setChecked(true);
            page->address[size_t(i)]->setText(QStringLiteral("127.0.0.1"));
            page->rom[size_t(i)]->setCurrentIndex(page->rom[size_t(i)]->findText(rom));
        }
    }
    // The devices page saved, so that the core object runs the units the profile names, and
    // every running unit through its set-up; the boards' logs then start empty.
    bool startUnits()
    {
        group->setCurrentWidget(page);
        group->accept();
        for (int i = 0; i < core->multidevCount(); ++i) {
            const MarkerDevice *unit = core->multidev(i);
            if (unit->linkRunning &&
                !QTest::qWaitFor([unit] { return !unit->configureTimer.isActive(); }))
                return false;
        }
        for (auto &board : boards)
            board->clearLog();
        return true;
    }
    void queue(int unit, const zelcnc_hw_t &record)
    {
        QMutexLocker lock(&MarkerMutex);
        core->multidev(unit)->statusQueue << new zelcnc_hw_t(record);
    }
    int queued(int unit) const
    {
        QMutexLocker lock(&MarkerMutex);
        return core->multidev(unit)->statusQueue.size();
    }

    QTemporaryDir root;
    QString savedRoot;
    QString savedProfile;
    QString profile;
    std::vector<std::unique_ptr<FakeBoard>> boards;
    std::unique_ptr<SettingsPageCore> core;
    std::unique_ptr<K2Tab2Multidev> group;
    K2TabMultiDevice *page = nullptr;
};

// Three rows on the fake units, rows 1 and 2 enabled, row 3 not, count 3, master on.
inline const QByteArray ThreeUnits =
    "<text-value name=\"cnc-multidev-enabled\">yes</text-value>\n"
    "<value name=\"cnc-multidev-count\">3</value>\n"
    "<text-value name=\"cnc-multidev-device-1\" enabled=\"yes\" ip-address=\"127.0.0.1\" "
    "romfs=\"a.rom\" port=\"%1\" pid1=\"Shield\" pid6=\"Fuel\"></text-value>\n"
    "<text-value name=\"cnc-multidev-device-2\" enabled=\"yes\" ip-address=\"127.0.0.1\" "
    "romfs=\"b.rom\" port=\"%2\"></text-value>\n"
    "<text-value name=\"cnc-multidev-device-3\" enabled=\"no\" ip-address=\"127.0.0.1\" "
    "romfs=\"a.rom\" port=\"%3\"></text-value>";

// The payloads of the device commands `command` that reached `board`, oldest first.
inline QList<QByteArray> boardCommands(const FakeBoard &board, int command)
{
    QList<QByteArray> payloads;
    for (const BoardCommand &c : board.commands()) {
        if (c.command == command)
            payloads << c.payload;
    }
    return payloads;
}

// 16-bit values as a unit receives them, low byte first.
inline QByteArray littleEndian16(const QList<int> &values)
{
    QByteArray bytes;
    for (int v : values) {
        bytes.append(char(v & 0xFF));
        bytes.append(char((v >> 8) & 0xFF));
    }
    return bytes;
}
