#pragma once

#include <cam/gui/ktooltab.h>

class QLineEdit;
class QScrollArea;
class SLabel;

// KTabDxfPen: the technology page of the pen. Its lift is stored when the page is hidden; its
// pneumatic lift box is set by the tab widget's load from the profile. GUI thread.
class KTabDxfPen : public KToolTab
{
    Q_OBJECT

public:
    explicit KTabDxfPen(QWidget *parent = nullptr);

    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
    SLabel *penLiftLabel = nullptr;
    SLabel *zLabel = nullptr;
    QLineEdit *headerEdit = nullptr;
    QLineEdit *footerEdit = nullptr;
    QLineEdit *zEdit = nullptr;
    QLineEdit *feedEdit = nullptr;

public slots:
    // Hides the pen lift and Z rows while the box is checked, shows them otherwise, and stores
    // the box into the pen's no-tool-lift flag.
    void updateNoToolLift(int state);
};
