#pragma once

#include <QWidget>
#include <QXmlStreamAttributes>

class KXmlItem;

// CentringWizard: the centring view of the work screen, made with the screen's button width from
// an item or from layout attributes. It is an empty page so far. GUI thread.
class CentringWizard : public QWidget
{
    Q_OBJECT

public:
    CentringWizard(QWidget *parent, int buttonWidth, KXmlItem *item);
    CentringWizard(QWidget *parent, int buttonWidth, QXmlStreamAttributes &attributes);
};
