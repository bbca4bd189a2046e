#pragma once

#include <QWidget>

// KSawCuttingAuto: the automatic saw-cutting view of the work screen. It is an empty page so far.
// GUI thread.
class KSawCuttingAuto : public QWidget
{
    Q_OBJECT

public:
    explicit KSawCuttingAuto(QWidget *parent);
};
