#pragma once

#include <QWidget>

// K3DWidget: a plain widget, an empty shell of the 3D view side. Owned by its parent widget;
// nothing in the program builds one. GUI thread.
class K3DWidget : public QWidget
{
    Q_OBJECT

public:
    explicit K3DWidget(QWidget *parent = nullptr);
    ~K3DWidget() override;
};
