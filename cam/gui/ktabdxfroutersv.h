#pragma once

#include <cam/gui/ktooltab.h>

class QLineEdit;
class QScrollArea;
class SLabel;

// KTabDxfRouterSV: the technology page of the Router-S and of the Router-V. Both share one
// no-tool-lift flag: a shown page takes it, a hidden one stores its box into it. GUI thread.
class KTabDxfRouterSV : public KToolTab
{
    Q_OBJECT

public:
    explicit KTabDxfRouterSV(QWidget *parent = nullptr);

    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
    QLineEdit *workingZEdit = nullptr;
    QLineEdit *feedEdit = nullptr;
    QLineEdit *feedZEdit = nullptr;
    QLineEdit *headerEdit = nullptr;
    QLineEdit *footerEdit = nullptr;
    QLineEdit *spindleEdit = nullptr;
    SLabel *liftLabel = nullptr;
    SLabel *feedZLabel = nullptr;
    SLabel *workingZLabel = nullptr;

public slots:
    // Hides the lift, feed Z and working Z rows while the box is checked, shows them
    // otherwise, and stores the box into the routers' no-tool-lift flag.
    void updateNoToolLift(int state);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
