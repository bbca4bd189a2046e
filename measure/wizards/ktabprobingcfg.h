#pragma once

#include <screen/swidget.h>

#include <QPointer>

class KMessageBox;
class KomboBox;
class QLineEdit;
class QSpinBox;

// KTabProbingCfg: the settings page "Probing Config" of the touch probe: the edge corrections
// of the four probing directions, the ball diameter and the centre corrections, kept in
// "cnc-edge-sensor-diameter" (value and attributes) and in G-variables 7075 and 7501 to 7506,
// which the probing macros read; the probe's input and contact type in "cnc-probe-sensor-cfg".
// Every show puts the stored values back into the fields and the G-variables. On request, after
// a confirmation, it writes the probe protection: the hardware PLC sources "M108.plc" (trigger 4
// off), "M109.plc" (trigger 4 on) and "TRIG04.plc" (the collision handler) and the input
// watcher "event-manager-watching-4" that ties trigger 4 to the probe input. GUI thread.
class KTabProbingCfg : public SWidget
{
    Q_OBJECT

public:
    // The factory name and title of the page in the macro wizard tree.
    static constexpr const char *PageName = "Probing Config";

    explicit KTabProbingCfg(QWidget *parent = nullptr);

    // The stored values into the fields and the G-variables.
    void init() override;
    // The fields into the items and the G-variables; only the debug line while hidden.
    void accept() override;

    // The controls, made on the first show.
    QLineEdit *yPlus = nullptr;
    QLineEdit *xMinus = nullptr;
    QLineEdit *xPlus = nullptr;
    QLineEdit *yMinus = nullptr;
    QLineEdit *diameter = nullptr;
    QLineEdit *centerX = nullptr;
    QLineEdit *centerY = nullptr;
    QSpinBox *sensorNumber = nullptr;
    KomboBox *sensorType = nullptr;
    QPushButton *protectionButton = nullptr;
    // The confirmation box while it is open.
    QPointer<KMessageBox> confirmBox;

public slots:
    // Asks whether to write the probe protection; OK writes it.
    void generateSensorProtection();
    // Writes the three PLC sources and the input watcher from the fields as they are now.
    void generateSensorProtection2();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildLayout();
    // The correction fields in the order of their attributes and G-variables 7501 to 7506.
    QList<QLineEdit *> corrections() const;
};
