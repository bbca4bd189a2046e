#pragma once

#include <QWidget>

class KXmlItem;

// CAD3D: the tube and profile CAD screen, made over the work screen or from an item. It is an
// empty page so far. While it is shown it covers the work screen's central panels; hiding it
// shows them again. GUI thread.
class CAD3D : public QWidget
{
    Q_OBJECT

public:
    CAD3D(QWidget *parent, KXmlItem *item);

protected:
    void hideEvent(QHideEvent *event) override;
};
