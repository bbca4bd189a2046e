#pragma once

#include <settings/kscrolledpage.h>

#include <QList>
#include <QStringList>

class KomboBox;
class QCheckBox;
class QGridLayout;
class QSpinBox;
class SLabel;
class ZelCNC;

// K2TabADCMapping: the settings page "ADC Mapping". Four entries route a measuring source of
// the board (one of four pulse counters or the capacitive sensor on the UART) into one of its
// ADC input ports 0 to 5, optionally inverted. Each port r is stored as the item
// "cnc-adc-mapping-r" and packed into the core object's mapping word r - 1, which accept sends
// to the board. The rows are built and loaded once, on the first show, so edits survive leaving
// the page; accept acts only while the page is visible. GUI thread.
class K2TabADCMapping : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int Ports = 4;
    static constexpr int Destinations = 6;
    // The word bits: source choice + 1 in bits 0 to 4, inversion, destination from bit 6 on.
    static constexpr int InversionBit = 32;
    static constexpr int DestinationShift = 6;

    // The widgets of one port row.
    struct Row {
        SLabel *port = nullptr;
        QCheckBox *enabled = nullptr;
        KomboBox *source = nullptr;
        QSpinBox *destination = nullptr;
        QCheckBox *inversion = nullptr;
    };

    // The source choices, index = the stored "source".
    static QStringList sourceNames();
    // The item name of port r (1 to 4).
    static QString itemName(int port);

    // The core object defaults to the running one.
    explicit K2TabADCMapping(QWidget *parent = nullptr, ZelCNC *core = nullptr);

    // The items into the rows and the mapping words; nothing before the first show.
    void init();
    // The rows into the items and the words, then the words to the board; only while shown.
    void accept() override;
    // The mapping word of a row as its controls stand: 0 while disabled.
    int mappingWord(int row) const;

    QGridLayout *grid = nullptr;
    QList<SLabel *> headers;
    QList<Row> rows;

public slots:
    // A row's source, destination and inversion follow its enable box.
    void checkEnabled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();

    ZelCNC *m_core = nullptr;
    // Per row, the stored "source" that no choice names (a number outside 0 to 4), written
    // back by accept while the row still shows no choice, so an untouched entry keeps it.
    QList<int> m_keptSource;
};
