#pragma once

#include <QString>

class KSvgButton;
class KomboBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;

// CSpeedItem: one speed or acceleration row of the motion page, a kind and a group of axes
// with the row's value and the limits within which the screens may change it later. The row
// is stored as the profile item named by its kind's prefix followed by the axes text, for
// example "motion-feed-speed-xy". Speeds are in mm/min, accelerations in mm/s^2, stored and
// applied as entered.
//
// A plain record owned by the motion page, which makes its widgets; the destructor deletes the
// row layout and hands each widget it holds to deleteLater, since the remove button may be the
// one whose press is being delivered. GUI thread.
class CSpeedItem
{
public:
    // The kinds, in the order of the kind box's entries.
    enum Kind { FeedSpeed = 0, RapidSpeed = 1, JogSpeed = 2, Acceleration = 3, Kinds = 4 };

    CSpeedItem() = default;
    ~CSpeedItem();
    CSpeedItem(const CSpeedItem &) = delete;
    CSpeedItem &operator=(const CSpeedItem &) = delete;

    // The item name prefix of a kind ("motion-feed-speed-", "motion-rapid-speed-",
    // "motion-jog-speed-", "motion-acceleration-"); empty for another number.
    static QString prefix(int kind);
    // The first G-variable of a speed kind's group (7030 feed, 7040 rapid, 7050 jog); 0 for the
    // acceleration and other numbers.
    static int speedBase(int kind);

    QHBoxLayout *layout = nullptr;
    KomboBox *kind = nullptr;
    QLineEdit *axes = nullptr;
    QSpinBox *minimum = nullptr;
    QSpinBox *maximum = nullptr;
    QSpinBox *step = nullptr;
    QSpinBox *value = nullptr;
    KSvgButton *remove = nullptr;
};
