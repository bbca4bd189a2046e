#pragma once

#include <cam/gui/ktooltab.h>

class QLineEdit;
class QScrollArea;

// KTabDxfMarker: the technology page of the marking: its feed alone, which the profile does
// not keep (it holds its text for the page's lifetime). It has no lift field, so hiding it
// stores nothing. GUI thread.
class KTabDxfMarker : public KToolTab
{
    Q_OBJECT

public:
    explicit KTabDxfMarker(QWidget *parent = nullptr);

    QLineEdit *feedEdit = nullptr;
    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
};
