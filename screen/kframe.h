#pragma once

#include <QFrame>

// KFrame: a frame styled by the interface style sheet (HMIStyle), applied when it is made (the
// style file gives it its border and corner radius). GUI thread.
class KFrame : public QFrame
{
    Q_OBJECT

public:
    explicit KFrame(QWidget *parent = nullptr);
};
