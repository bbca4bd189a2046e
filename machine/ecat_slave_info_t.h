#pragma once

#include <QString>
#include <QtGlobal>

// ecat_slave_info_t: one slave as the EtherCAT master unit reports it, kept by the core
// object in report order. GUI thread.
struct ecat_slave_info_t {
    // The position byte of its report.
    quint32 position = 0;
    quint32 vendor_id = 0;
    quint32 product_code = 0;
    QString name;
};
