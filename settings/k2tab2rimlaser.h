#pragma once

#include <screen/swidget.h>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// K2Tab2Rimlaser: the settings page "RimLaser" for a laser-marking head: marking speed
// (mm/min), power (%), laser frequency (kHz), scan step and repeat count, three TrueType fonts
// from the folder "rimfonts" of the working directory, font size, line direction, fill,
// outline and a test text, all in the item "cnc-rimlaser-config" and mirrored into the core
// object's laser-marker record. The two test buttons have the core object write the record to
// the debug log; nothing goes to a board.
//
// The controls are built and loaded at the first show; the item reads through RimLaserReader
// (the profile load's rule), and the record takes what the controls show, that is clamped to
// their ranges. accept (only while shown) writes the item and the record; a scan text that is
// no number is stored as typed, gives the record 0 and the edit "0.05". GUI thread.
class K2Tab2Rimlaser : public SWidget
{
    Q_OBJECT

public:
    static constexpr const char *ConfigItem = "cnc-rimlaser-config";
    static constexpr const char *FontFolder = "rimfonts";

    explicit K2Tab2Rimlaser(QWidget *parent = nullptr);

    void init() override;
    void accept() override;

    // The controls, null until the first show.
    QLineEdit *scanEdit = nullptr;
    QSpinBox *repeat = nullptr;
    QSpinBox *speed = nullptr;
    QSpinBox *power = nullptr;
    QSpinBox *frequency = nullptr;
    QPushButton *testButton1 = nullptr;
    QPushButton *testButton2 = nullptr;
    KomboBox *font11 = nullptr;
    KomboBox *font12 = nullptr;
    KomboBox *font13 = nullptr;
    QSpinBox *fontSize = nullptr;
    KomboBox *direction = nullptr;
    QCheckBox *fill = nullptr;
    QCheckBox *outline = nullptr;
    QLineEdit *testText = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
};
