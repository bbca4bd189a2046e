#pragma once

#include <settings/kscrolledpage.h>

#include <QList>

class KomboBox;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class SLabel;
class ZelCNC;

// K2TabADCJog: the settings page of analogue joysticks on the board's ADC inputs. Each of six
// rows binds one ADC channel to an axis ("x" .. "w", the height control "thc" or the extra
// height-control unit "dev_thc"), with the reading ranges, the alarm limits and their ignore
// flags. A row is stored as the item "pendant-joystick-" + axis with the text value
// "adc-inputs;channel;min;dead-zone low;dead-zone high;max", which accept also hands to the
// core object's settings reader. The rows are built and loaded on the first show; accept acts
// only while the page is visible. GUI thread.
class K2TabADCJog : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int Rows = 6;
    static constexpr int Channels = 16;

    // The widgets of one row.
    struct Row {
        QCheckBox *enabled = nullptr;
        KomboBox *axis = nullptr;
        KomboBox *channel = nullptr;
        QCheckBox *ignoreMin = nullptr;
        QLineEdit *alarmMin = nullptr;
        QLineEdit *rangeMin = nullptr;
        QLineEdit *deadLow = nullptr;
        QLineEdit *deadHigh = nullptr;
        QLineEdit *rangeMax = nullptr;
        QLineEdit *alarmMax = nullptr;
        QCheckBox *ignoreMax = nullptr;
    };

    // The axis names in the order of the axis combo box.
    static QStringList axisNames();

    // The core object defaults to the running one.
    explicit K2TabADCJog(QWidget *parent = nullptr, ZelCNC *core = nullptr);

    // The items into the rows; nothing before the first show has built them.
    void init();
    // The rows into the items; only while the page is visible.
    void accept() override;

    QGridLayout *grid = nullptr;
    QList<SLabel *> headers;
    QList<Row> rows;

public slots:
    // Every control of a row but its enable box follows that box.
    void checkEnabled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();

    ZelCNC *m_core;
};
