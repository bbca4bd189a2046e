#pragma once

#include <QWidget>

// KTabCutchart: the cut chart page of the screen container. It is an empty page so far. GUI thread.
class KTabCutchart : public QWidget
{
    Q_OBJECT

public:
    explicit KTabCutchart(QWidget *parent = nullptr);
};
