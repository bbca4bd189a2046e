#pragma once

#include <screen/kwidget.h>

#include <QXmlStreamAttributes>

// KPendantWidget: the on-screen pendant, a modal popup made from layout attributes (the global
// PendantWidget holds the one there is). It has no keys so far. GUI thread.
class KPendantWidget : public KWidget
{
    Q_OBJECT

public:
    KPendantWidget(QWidget *parent, QXmlStreamAttributes &attributes);
};
