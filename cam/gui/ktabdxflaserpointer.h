#pragma once

#include <cam/gui/ktooltab.h>

class QLineEdit;
class QScrollArea;

// KTabDxfLaserPointer: the technology page of the laser pointer: its lift and feed. Its lift
// is stored when the page is hidden. GUI thread.
class KTabDxfLaserPointer : public KToolTab
{
    Q_OBJECT

public:
    explicit KTabDxfLaserPointer(QWidget *parent = nullptr);

    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
    QLineEdit *feedEdit = nullptr;
};
