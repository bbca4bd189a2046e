#pragma once

#include <settings/kscrolledpage.h>

#include <QStringList>

class KXmlItem;
class KomboBox;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class SLabel;
class ZelCNC;

// K2TabMPGInputs: the settings page "MPG through binary inputs": eight hand wheels (MPGs) and
// encoders that the controller board reads itself. Slots 0 to 3 take their two signals on two
// binary inputs (0 to 159) with a resolution in counts per turn; slots 4 to 7 read one of the
// board's twelve fast encoder channels. Each slot drives an axis jog, the torch-height Z offset,
// spindle synchronisation, the spindle speed, a general-purpose counter or the pendant's wheel.
//
// Slot i is the text item "mpg-through-inputs-<i+1>" (text "---") with the attributes
// "enabled", "in1", "in2", "encoder-max", "axis" and "step"; an older item whose text holds the
// slot as ";"-separated parts is shown and rewritten in that form on accept. The single item
// "mpg-through-inputs" of older profiles is removed. On load and accept the core object
// rebuilds its wheel list from the items; accept also sends the wheels and the axes' scales to
// the board. Built and loaded once, on the first show; accept acts only while the page is
// visible. The core object defaults to the running one. GUI thread.
class K2TabMPGInputs : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int Slots = 8;
    static constexpr int InputSlots = 4; // slots 0 to 3 on binary inputs, the rest on encoders
    static constexpr int EncoderChannels = 12;
    static constexpr int LastInput = 159;
    // The function entries.
    enum Function { MpgWheel = 0, ThcOffset = 1, SpindleSync = 2 };
    // The target entry of the extra axis 1, which the list does not hold.
    static constexpr int PlusOneTarget = 15;

    explicit K2TabMPGInputs(QWidget *parent = nullptr, ZelCNC *core = nullptr);

    // The slot items into the widgets, then the core object's wheel list; nothing before the
    // first show has built them.
    void init();
    // The widgets into the slot items, the core object's wheel list and the board; only while
    // the page is visible.
    void accept() override;

    // The "axis" value of each target entry, in entry order.
    static QStringList targetAxes();

    SLabel *slotLabel[Slots] = {};
    QCheckBox *enabled[Slots] = {};
    QSpinBox *input1[Slots] = {};  // slots 0 to 3
    QSpinBox *input2[Slots] = {};  // slots 0 to 3
    KomboBox *encoder[Slots] = {}; // slots 4 to 7
    KomboBox *function[Slots] = {};
    KomboBox *target[Slots] = {};
    QLineEdit *dimension[Slots] = {};
    QSpinBox *resolution[Slots] = {}; // slots 0 to 3, counts per turn

public slots:
    // Every widget of a slot but its enable box follows that box.
    void checkMPGEnabled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void loadSlot(int slot, const KXmlItem &item);
    void loadOlderSlot(int slot, const QString &text);
    // The slot's first input or encoder channel.
    void setFirst(int slot, int value);
    void setTarget(int slot, int entry, int functionEntry = -1);

    ZelCNC *m_core;
};
