#pragma once

#include <settings/kscrolledpage.h>

#include <QList>
#include <array>

class KScreenMessages;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class SLabel;

// K2TabMultidevTest: the extra devices' "Test" tab: ten stored PLC procedure calls
// ("cnc-multidev-test-device-1" to "-10": "devmask" and "cmdline"), each "name/parameter" with
// the devices it goes to. "Run" hands the row's command to the core object, which sends it to
// each ticked device whose unit is enabled, or tells the operator what is wrong with it (on this
// page too, where the operator pressed "Run"); a run stores nothing.
//
// The page reads the profile once, when it is made; accept, only while the tab is on view,
// writes the ten rows. GUI thread.
class K2TabMultidevTest : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int Commands = 10;
    static constexpr int Devices = 8;

    explicit K2TabMultidevTest(QWidget *parent = nullptr);

    void init();
    void accept() override;

    QButtonGroup *runButtons = nullptr;
    std::array<SLabel *, Commands> rowLabel{};
    std::array<QLineEdit *, Commands> command{};
    std::array<QPushButton *, Commands> run{};
    std::array<std::array<QCheckBox *, Devices>, Commands> device{};
    // The row labels, line edits and buttons, row by row.
    QList<QWidget *> rowWidgets;
    // The errors told while the page shows.
    KScreenMessages *messages = nullptr;

public slots:
    void testCmdPressed(int n);

private:
    unsigned mask(int row) const;
};
