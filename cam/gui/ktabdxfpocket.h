#pragma once

#include <cam/gui/ktooltab.h>

class QCheckBox;
class QLineEdit;
class QScrollArea;

// KTabDxfPocket: the technology page of the pockets: tool lift, pocket bottom, cut depth, tool
// diameter, the finishing pass with its allowance, and feed. Its lift is stored when the page
// is hidden. GUI thread.
class KTabDxfPocket : public KToolTab
{
    Q_OBJECT

public:
    explicit KTabDxfPocket(QWidget *parent = nullptr);

    QLineEdit *toolDiameterEdit = nullptr;
    QLineEdit *bottomEdit = nullptr;
    QLineEdit *cutDepthEdit = nullptr;
    QLineEdit *feedEdit = nullptr;
    // The finishing allowance, beside the "Finishing" box.
    QLineEdit *finishCutEdit = nullptr;
    QCheckBox *finishingCheck = nullptr;
    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
};
