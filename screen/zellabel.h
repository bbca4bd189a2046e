#pragma once

#include <screen/slabel.h>

// ZelLabel: a styled label that reports a press with its own index, so that one slot can serve
// a row of labels. Owned by its parent widget. GUI thread.
class ZelLabel : public SLabel
{
    Q_OBJECT

public:
    ZelLabel(QWidget *parent, int index);

    int index;

signals:
    void zelMousePressed(int idx);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
