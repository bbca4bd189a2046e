#pragma once

#include <array>

class QLineEdit;
class SLabel;

// One row of K2TabParking: a parking position, X to B (mm, degrees) at G-variables first to
// first + 4, each kept in the item "cnc-gvariable-%d" of its number.
struct parking_display_t {
    std::array<QLineEdit *, 5> cells{};
    SLabel *title = nullptr;
    int gvarBase = 0;
};
