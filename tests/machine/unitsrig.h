#pragma once

#include <machine/zelcnc.h>
#include <motion/ccommon_master.h>
#include <motion/crudp_master.h>
#include <motion/cwrite_master.h>
#include <motion/markerdevice.h>

#include <QByteArray>
#include <QList>
#include <climits>
#include <memory>

// `count` external units on the local host, made from their profile items with their links
// stopped; links that start later bind ports the system picks. The units' own ports are never
// listened on.
inline void addStoppedUnits(ZelCNC &cnc, int count)
{
    CRUDP_Master::MasterPort = 0;
    cnc.addItem("cnc-multidev-count", double(count));
    for (int n = 1; n <= count; ++n) {
        KXmlItem *device = cnc.addItem(QString::asprintf("cnc-multidev-device-%d", n), QString());
        device->setAttribute("ip-address", "127.0.0.1");
        device->setAttribute("romfs", "head.rom");
        device->setAttribute("enabled", "no");
    }
    cnc.initMultidev();
}

// The commands queued for a unit's link, each from its command byte on; the queue is emptied.
inline QList<QByteArray> queuedUnitCommands(MarkerDevice &device)
{
    QList<QByteArray> out;
    while (cmd_struct *e = device.master->writer->queue.takeFirst(INT_MAX)) {
        std::unique_ptr<cmd_struct> entry(e);
        out << QByteArray(reinterpret_cast<const char *>(entry->frame + 3), entry->size - 3);
    }
    return out;
}
