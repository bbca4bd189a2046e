#pragma once

#include <QString>

#include <array>

class KXmlItem;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class SLabel;
struct servo_pid_cfg_t;

// KPidRows: the motor table the two closed-loop pages share: a bold header row and one row per
// motor (enable, gains, integral limit, encoder, dead zone, following error, servo-on, and on
// the analogue page the K gain with its tuning label and "<<" button and the DAC offset), how
// a motor's profile item "cnc-motor-pid-%02d-%d" fills a row, how a row is written back to the
// item, and how it reaches the core object's loop record.
//
// Gains and the integral limit are line edits without a validator: their text is stored as
// typed, and only a decimal integer reaches the loop record (anything else leaves the record's
// field as it was). Spin boxes clamp what they are given. GUI thread.
class KPidRows
{
public:
    enum Kind { Analogue = 0, PulseDir = 1 };
    static constexpr int Motors = 8;

    struct Row {
        SLabel *motor = nullptr;
        QCheckBox *enable = nullptr;
        // Analogue page only: K, its "<<" button and the tuning label.
        QLineEdit *k = nullptr;
        QPushButton *take = nullptr;
        SLabel *tuning = nullptr;
        QLineEdit *k0 = nullptr;
        QLineEdit *kp = nullptr;
        QLineEdit *kd = nullptr;
        QLineEdit *ki = nullptr;
        QLineEdit *summMax = nullptr;
        QSpinBox *encoder = nullptr;
        QSpinBox *deadZone = nullptr;
        // Analogue page only.
        QSpinBox *dacOffset = nullptr;
        QSpinBox *ferror = nullptr;
        QSpinBox *servoOn = nullptr;
    };

    explicit KPidRows(Kind kind);

    // "cnc-motor-pid-03-1" for motor 3 of the pulse-direction page.
    static QString itemName(int motor, Kind kind);
    QString itemName(int motor) const { return itemName(motor, m_kind); }

    // Builds the header (row 0) and the motor rows (rows 1 to 8) of the page's grid; the
    // widgets are the grid's; texts are translated in `context`.
    void build(QGridLayout *grid, const char *context);

    // Fills motor i's row from its item; the DAC offset is the analogue page's to load.
    void load(int i, const KXmlItem &item);
    // Writes motor i's row into its item, the attributes in their fixed order.
    void store(int i, KXmlItem &item) const;
    // Greys the enable boxes of the motors from `loops` on: the board has no loop for them.
    void enableLoops(int loops);
    // Copies motor i's row into a loop record.
    void toRecord(int i, servo_pid_cfg_t &record) const;

    Kind kind() const { return m_kind; }
    std::array<Row, Motors> rows{};

private:
    Kind m_kind;
};
