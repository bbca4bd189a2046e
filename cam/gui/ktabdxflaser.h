#pragma once

#include <cam/gui/ktooltab.h>

class QLineEdit;
class QScrollArea;

// KTabDxfLaser: the technology page of the laser cutting: its feed alone. It has no lift
// field, so hiding it stores nothing. GUI thread.
class KTabDxfLaser : public KToolTab
{
    Q_OBJECT

public:
    explicit KTabDxfLaser(QWidget *parent = nullptr);

    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
    QLineEdit *feedEdit = nullptr;
};
