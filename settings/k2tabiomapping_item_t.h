#pragma once

class KSvgButton;
class KomboBox;
class QHBoxLayout;
class QSpinBox;

// k2tabiomapping_item_t: the widgets of one row of the I/O mapping page: the mapping type, the
// device, the source and destination ports and the remove button on one line. The widgets
// belong to the page's inner page; the page's row list deletes them with the row. A plain
// record owned by the page.
struct k2tabiomapping_item_t {
    // 0 to 1023 each.
    QSpinBox *source = nullptr;
    QSpinBox *dest = nullptr;
    // 0 to 255: the Modbus device id or the extra device's number.
    QSpinBox *device = nullptr;
    // The mapping type 0 to 11.
    KomboBox *type = nullptr;
    KSvgButton *removeButton = nullptr;
    QHBoxLayout *line = nullptr;
};
