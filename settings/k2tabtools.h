#pragma once

#include <settings/kscrolledpage.h>

#include <QList>
#include <QVector>

class KSvgButton;
class KToolManager;
class QGridLayout;
class QLineEdit;
class SLabel;
class ZelCNC;

// K2TabTools: the settings page "Tools", on which the operator lists the machine's tool
// numbers (the core object's configured tool list, which is what a program may call) and edits
// each listed tool's Z length, diameter and X, Y and C offsets in the core object's tool table,
// and the tool lift (G-variable 7020, mm). It stores them in "cnc-tools-config", the
// "tool-length-offset-" and "tool-diameter-" items of the tools document and
// "cnc-gvariable-7020".
//
// The settings window makes it once, with the window as parent. The grid is made on the first
// show; every show reloads the list and the rows (discarding edits not accepted). The refresh
// button rebuilds the rows from the typed list at once, and the typed numbers become valid
// tool calls then. GUI thread.
class K2TabTools : public KScrolledPage
{
    Q_OBJECT

public:
    // The grid row of the first tool.
    static constexpr int FirstToolRow = 3;
    // The tool lift stored for a text that is not a number, mm.
    static constexpr double DefaultToolLift = 10;

    explicit K2TabTools(QWidget *parent = nullptr);
    ~K2TabTools() override;

    // The list, the rows and the tool lift from the profile and the tool table.
    void init();
    // While the page is shown: the list, the rows and the tool lift into the core object and
    // the profile.
    void accept() override;

    // Made on the first show.
    QLineEdit *toolLift = nullptr;
    QLineEdit *toolListEdit = nullptr;
    KSvgButton *refreshButton = nullptr;
    // One entry per tool row, in the order of the list.
    QList<SLabel *> rowLabels;
    QList<QLineEdit *> lengths;
    QList<QLineEdit *> diameters;
    QList<QLineEdit *> xOffsets;
    QList<QLineEdit *> yOffsets;
    QList<QLineEdit *> cOffsets;
    // The tool number each row was built for.
    QVector<int> rowTools;

public slots:
    // The rows rebuilt from the typed list, which becomes the configured tool list.
    void loadTools();
    // The rows filled from the tool table.
    void loadToolData();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    ZelCNC *core() const;
    // The decimal integers of `text` split at ";", in order.
    static QVector<int> toolNumbers(const QString &text);

    QGridLayout *m_grid = nullptr;
};
