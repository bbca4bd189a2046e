#pragma once

#include <settings/kscrolledpage.h>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class SLabel;

// K2Tab3DPrinter: the settings page "3D Printer": the 3D printing switch, the two thermistor
// charts (degrees against the ADC value of the input) and the two lists of M-codes whose S word
// is a temperature, converted through chart 1 or 2 by the NC language while printing is on.
// All of it is kept in the item "cnc-3dprint-cfg" and in the core object's printer record.
//
// The controls are built on the first show and loaded from the item, with the core object's
// charts and lists, on every show. accept (only while shown) writes the item and the run-time
// switch and charts; the M-code lists take effect at the next load. An editor left with no
// valid line keeps the stored chart, and the run-time chart follows the stored one, so the
// profile and the running machine never disagree. GUI thread.
class K2Tab3DPrinter : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr const char *ConfigItem = "cnc-3dprint-cfg";
    static constexpr int EditorSize = 300;

    explicit K2Tab3DPrinter(QWidget *parent = nullptr);

    void accept() override;

    // The controls, null until the first show.
    QCheckBox *enabled = nullptr;
    SLabel *chart1Title = nullptr;
    SLabel *chart2Title = nullptr;
    QPlainTextEdit *chart1 = nullptr;
    QPlainTextEdit *chart2 = nullptr;
    QLineEdit *mlist1 = nullptr;
    QLineEdit *mlist2 = nullptr;

public slots:
    // Loads the controls and the core object's printer record from the item.
    void init();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
};
