#pragma once

#include <cam/gui/ktooltab.h>

class QLineEdit;
class QScrollArea;

// KTabDxfSinglePass: the technology page of the engraving (the spindle in a single pass): its
// tool lift, working Z, feed and feed Z. Its lift is stored when the page is hidden. GUI
// thread.
class KTabDxfSinglePass : public KToolTab
{
    Q_OBJECT

public:
    explicit KTabDxfSinglePass(QWidget *parent = nullptr);

    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
    QLineEdit *zEdit = nullptr;
    QLineEdit *feedEdit = nullptr;
    QLineEdit *feedZEdit = nullptr;
};
