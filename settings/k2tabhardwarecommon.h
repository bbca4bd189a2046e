#pragma once

#include <settings/kscrolledpage.h>

#include <QString>
#include <QtGlobal>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// K2TabHardwareCommon: the settings page "Common Hardware Settings" of the main controller
// board: the step pulse width (three 3-bit codes) and format, the inversion of the board's 64
// outputs, 96 inputs and 8 ADC inputs, the input pin and keypad filters (ms), what the board's
// second serial port serves (board variable 170), the board's command buffer size and the two
// overspeed options; a table shows what each pulse-width code means on each board.
//
// The widgets are built on the first show; every show loads them from the profile items (the
// variables document first, else the machine builder's "cnc-config.xml", as the start-up
// reader takes them). accept (only while shown) writes the items, sets the core object's
// hardware settings and sends them to the board: variable 170, device command 88, then the
// mailbox settings of the input masks, filters and output masks. The core object is the
// running one. GUI thread.
class K2TabHardwareCommon : public KScrolledPage
{
    Q_OBJECT

public:
    // The factory name and title of the page.
    static constexpr const char *PageName = "Common Hardware Settings";

    // The bit boxes: outputs 0..63, then inputs 0..95, then ADC inputs 0..7.
    static constexpr int Outputs = 64;
    static constexpr int Inputs = 96;
    static constexpr int AdcInputs = 8;
    static constexpr int FirstInputBox = Outputs;
    static constexpr int FirstAdcBox = Outputs + Inputs;
    static constexpr int BitBoxes = Outputs + Inputs + AdcInputs;

    explicit K2TabHardwareCommon(QWidget *parent = nullptr);

    // The profile items into the widgets; nothing before the first show has built them.
    void init();
    // The widgets into the items, the core object and the board; only while shown.
    void accept() override;

    // The range buttons: inputs "0-15", "16-31", "32-47", "48-63", "64-71", "72-95"; outputs
    // "0-15", "16-31", "32-47", "48-63".
    QPushButton *inputRanges[6] = {};
    QPushButton *outputRanges[4] = {};
    QLineEdit *inputFilter = nullptr;
    QLineEdit *keypadFilter = nullptr;
    // Bits 0..2, 3..5 and 6..8 of the pulse-width code.
    KomboBox *pulseWidth[3] = {};
    // "PULSE/DIR", "CW/CCW".
    KomboBox *pulseFormat = nullptr;
    QCheckBox *bits[BitBoxes] = {};
    KomboBox *uart2 = nullptr;
    // "8k" (8192), "16k" (16384).
    KomboBox *commandBuffer = nullptr;
    QCheckBox *overspeedBugfix = nullptr;
    QCheckBox *overspeed2x = nullptr;
    QTableWidget *pulseTable = nullptr;

public slots:
    // Each turns sixteen bit boxes to their opposite state.
    void ob0pressed(); // outputs 0..15
    void ob1pressed(); // outputs 16..31
    void ob2pressed(); // outputs 32..47
    void ob3pressed(); // outputs 48..63
    void b0pressed();  // inputs 0..15
    void b1pressed();  // inputs 16..31
    void b2pressed();  // inputs 32..47
    void b3pressed();  // inputs 48..63
    void b4pressed();  // inputs 64..79
    void b5pressed();  // inputs 80..95

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void buildPulseTable();
    void invertBoxes(int first);
    // The 32-bit word of boxes first..first+count-1, box `first` the lowest bit.
    quint32 boxWord(int first, int count = 32) const;
    void showWord(int first, quint32 word, int count = 32);
};

// Sets the text of one cell, first making its item (centred both ways) when it has none.
void tableSetText(QTableWidget *table, QString text, int row, int column);
