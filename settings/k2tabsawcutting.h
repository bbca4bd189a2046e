#pragma once

#include <QWidget>

class KomboBox;
class NWidget;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class QSpinBox;

// K2TabSawCutting: the settings page "Circular Saw": the X and Y working ranges, the distance
// between cuts, the cut axis and number of cuts, the material thickness, how the saw leaves
// the cut between cuts, the X and Y saw tools, skipping the first cut, whether G-code is
// generated and the code that ends the program, all in the item "cnc-saw-cutting". Nothing
// goes to the core object or the board.
//
// The controls are built on the first show and loaded on every show. accept (only while
// shown) writes the fifteen attributes in a fixed order and flags the profile for saving. A
// control the load could not fill (a stored text that is no number, a tool outside T00..T98)
// keeps the stored attribute unless the operator changes it, so a Save never replaces what
// the operator did not touch. GUI thread.
class K2TabSawCutting : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char *ConfigItem = "cnc-saw-cutting";
    static constexpr int ToolCount = 99;

    explicit K2TabSawCutting(QWidget *parent = nullptr);

    bool built = false;
    // The controls, null until the first show.
    QLineEdit *distance = nullptr;
    QCheckBox *generate = nullptr;
    QLineEdit *minX = nullptr;
    QLineEdit *maxX = nullptr;
    QLineEdit *minY = nullptr;
    QLineEdit *maxY = nullptr;
    QLineEdit *toolLift = nullptr;
    QCheckBox *moveToTop = nullptr;
    QLineEdit *thickness = nullptr;
    QSpinBox *cuts = nullptr;
    KomboBox *axis = nullptr;
    KomboBox *toolX = nullptr;
    KomboBox *toolY = nullptr;
    KomboBox *endOfProgram = nullptr;
    QCheckBox *skipFirst = nullptr;
    QScrollArea *scrollArea = nullptr;
    NWidget *inner = nullptr;

public slots:
    // Loads the item into the controls.
    void init();
    // Writes the controls to the item and flags the profile for saving.
    void accept();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    // The controls the last load could not fill: their stored attributes stay until edited.
    QList<QWidget *> m_unfilled;
    // The tool boxes the operator chose an entry in since the last load.
    QList<QWidget *> m_chosen;
};
