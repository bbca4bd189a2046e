#pragma once

#include <QWidget>

// FlipWidget: the rotate page of the screen container. It is an empty page so far. GUI thread.
class FlipWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FlipWidget(QWidget *parent = nullptr);
};
