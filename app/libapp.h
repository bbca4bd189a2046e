#pragma once

#include <QWidget>

// LibApp: the shape library page of the screen container. It is an empty page so far. GUI thread.
class LibApp : public QWidget
{
    Q_OBJECT

public:
    explicit LibApp(QWidget *parent = nullptr);
};
