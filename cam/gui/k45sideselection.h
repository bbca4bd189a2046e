#pragma once

#include <screen/nwidget.h>

#include <QList>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QPushButton;
class QRadioButton;
class QScrollArea;
class SLabel;
struct cut_k45_t;

// K45SideSelection: the list of the knife-45 and knife-180 cuts of the drawing import. One
// numbered row per cut, the knife-45 cuts first: a highlight button, which marks the cut in the
// preview, and a side box, which chooses the side it is cut from. "Highlight all" switches the
// highlight of every cut. The widget does not interpret the buttons: the pen/layer panel reads
// them by position whenever one of the two groups reports a click or hl_changed is emitted.
// The widget owns the rows. GUI thread.
class K45SideSelection : public NWidget
{
    Q_OBJECT

public:
    explicit K45SideSelection(QWidget *parent = nullptr);

    // Rebuilds the rows for the cuts of both lists (only their number counts); a null first
    // list changes nothing, a null second one counts as empty. The highlight button at the
    // position of the one checked before is checked again when there is one.
    void updateList(QList<cut_k45_t *> *cuts45, QList<cut_k45_t *> *cuts180);

    // Not exclusive, both: the highlight buttons and the side boxes of both lists.
    QButtonGroup *highlightGroup = nullptr;
    QButtonGroup *sideGroup = nullptr;
    // The state "Highlight all" last set.
    bool highlightAll = false;
    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
    QList<QCheckBox *> sides45;
    QList<QRadioButton *> highlights45;
    QList<SLabel *> numbers45;
    QPushButton *highlightAllButton = nullptr;
    QList<QCheckBox *> sides180;
    QList<QRadioButton *> highlights180;
    QList<SLabel *> numbers180;
    QGridLayout *grid = nullptr;

public slots:
    // Flips highlightAll and sets every highlight button to it (the groups report no click),
    // then emits hl_changed(0).
    void hl_all();

signals:
    void hl_changed(int k);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The rows of one list from grid row `first` on, numbered from `first`.
    void addRows(int count, int first, QList<SLabel *> &numbers, QList<QRadioButton *> &highlights,
                 QList<QCheckBox *> &sides);
    // The stretch row of the last rebuild; -1 before the first.
    int m_stretchRow = -1;
};
