#pragma once

#include <screen/nwidget.h>

#include <QList>
#include <QString>
#include <QStringList>

class KSvgButton;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QResizeEvent;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;

// One row of a cut list: its number, quantity, width and remove button in a row layout.
struct sawitem_t {
    QLabel *number = nullptr;
    QSpinBox *quantity = nullptr;
    QLineEdit *width = nullptr;
    KSvgButton *remove = nullptr;
    QHBoxLayout *layout = nullptr;
};

// One cut list: its generate button, first-cut box, rows, column, add button and total.
struct sawjob_t {
    KSvgButton *generate = nullptr;
    QCheckBox *firstCut = nullptr;
    QList<sawitem_t *> rows;
    QVBoxLayout *column = nullptr;
    KSvgButton *add = nullptr;
    QLabel *total = nullptr;
};

// KSawCuttingAuto: the automatic saw-cutting panel of the work screen. Four independent cut
// lists of piece widths and quantities, each with an optional first trimming cut and its total
// of material; a list's generate button stores the lists as the profile items
// "saw-auto-job-0" to "-3" and writes the saw program stepping along X by each piece as
// "saw-auto-job.nc" in the library folder, loaded as the current job. GUI thread.
class KSawCuttingAuto : public NWidget
{
    Q_OBJECT

public:
    static constexpr int ListCount = 4;

    explicit KSawCuttingAuto(QWidget *parent);
    ~KSawCuttingAuto() override;

    sawjob_t jobs[ListCount];
    QScrollArea *scrollArea = nullptr;
    KSvgButton *undoButton = nullptr;
    KSvgButton *saveButton = nullptr;

public slots:
    // Appends an empty row to list `list`.
    void addSItem(int list);
    // Takes out the row whose remove button `button` is and recomputes its list's total.
    void removeHItem(QAbstractButton *button);
    // "Total: %3.2f" of list `list`: every piece plus the material of a cut (G-variable 7550),
    // and one cut more with the first cut.
    void updateTotal(int list);
    void updateTotal();
    // The lists from the profile items, unsaved edits dropped.
    void init();
    // The lists into the profile items and a save of the main and PLC documents; only while
    // the panel is visible.
    void accept() override;
    // Stores the lists, then writes and loads the saw job of list `list` (none without rows).
    void generate(int list);
    void updateDisplay() {}
    void generateSawAuto() {}

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Takes `row` out of list `list` and deletes its widgets and layout.
    void dropRow(int list, sawitem_t *row);

    QButtonGroup *m_removeGroup = nullptr;
    QButtonGroup *m_addGroup = nullptr;
    QButtonGroup *m_generateGroup = nullptr;
};
