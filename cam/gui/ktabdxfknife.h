#pragma once

#include <cam/gui/ktooltab.h>

class QCheckBox;
class QLineEdit;
class QScrollArea;
class SLabel;

// KTabDxfKnife: the technology page of a knife, of one of four kinds: 0 the knife, half-knife
// and creasing wheel, 1 the V-knife (thickness, angle and correction, no pneumatic lift box),
// 2 the S-knife (a correction), 3 the kiss-knife. All knife pages share one no-tool-lift flag:
// a shown page takes it, a hidden one stores its box into it. GUI thread.
class KTabDxfKnife : public KToolTab
{
    Q_OBJECT

public:
    KTabDxfKnife(QWidget *parent, int kind);

    // Fields that the page's kind does not build stay null.
    QLineEdit *thicknessEdit = nullptr;
    QLineEdit *feedEdit = nullptr;
    QLineEdit *feedZEdit = nullptr;
    QLineEdit *heightEdit = nullptr;
    QLineEdit *angleEdit = nullptr;
    QLineEdit *correctionEdit = nullptr;
    QLineEdit *headerEdit = nullptr;
    QLineEdit *footerEdit = nullptr;
    QLineEdit *vibrationOnEdit = nullptr;
    QLineEdit *vibrationOffEdit = nullptr;
    QCheckBox *vibrationCheck = nullptr;
    SLabel *liftLabel = nullptr;
    SLabel *feedZLabel = nullptr;
    SLabel *heightLabel = nullptr;
    SLabel *vibrationLabel = nullptr;
    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;

public slots:
    // Hides the lift, feed Z and height rows while the box is checked, shows them otherwise,
    // and stores the box into the knife's no-tool-lift flag.
    void updateNoToolLift(int state);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
