#pragma once

#include <QWidget>
#include <QXmlStreamAttributes>

class KXmlItem;

// RotationView: the job rotation view of the work screen, made with the screen's button width
// from an item or from layout attributes. It is an empty page so far. GUI thread.
class RotationView : public QWidget
{
    Q_OBJECT

public:
    RotationView(QWidget *parent, int buttonWidth, KXmlItem *item);
    RotationView(QWidget *parent, int buttonWidth, QXmlStreamAttributes &attributes);
};
