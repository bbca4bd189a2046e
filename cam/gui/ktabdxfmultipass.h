#pragma once

#include <cam/gui/ktooltab.h>

class QLineEdit;
class QScrollArea;

// KTabDxfMultiPass: the technology page of the multi-pass cutting (the spindle cutting the
// material's thickness in passes of the cut depth): its tool lift, material thickness, cut
// depth and feed. Its lift is stored when the page is hidden. GUI thread.
class KTabDxfMultiPass : public KToolTab
{
    Q_OBJECT

public:
    explicit KTabDxfMultiPass(QWidget *parent = nullptr);

    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
    QLineEdit *thicknessEdit = nullptr;
    QLineEdit *cutDepthEdit = nullptr;
    QLineEdit *feedEdit = nullptr;
};
