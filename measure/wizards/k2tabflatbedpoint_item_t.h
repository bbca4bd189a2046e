#pragma once

#include <limits>

class KSvgButton;
class QHBoxLayout;
class QLineEdit;

// k2tabflatbedpoint_item_t: one point row of the flatbed correction page. The edits hold the
// coordinates as the operator sees them and as the page stores them; the numbers (mm) serve the
// lowest and highest point display only and are NaN until the row is loaded or measured (a
// hand-added row, a coordinate that did not read as a number). The widgets belong to the page.
struct k2tabflatbedpoint_item_t {
    QHBoxLayout *row = nullptr;
    QLineEdit *xEdit = nullptr;
    QLineEdit *yEdit = nullptr;
    QLineEdit *zEdit = nullptr;
    KSvgButton *removeButton = nullptr;
    double x = std::numeric_limits<double>::quiet_NaN();
    double y = std::numeric_limits<double>::quiet_NaN();
    double z = std::numeric_limits<double>::quiet_NaN();
};
