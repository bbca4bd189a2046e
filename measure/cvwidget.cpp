/*
 * Fixes the panel's size where the layout gives one and fills the panel with a camera view.
 */
#include <measure/cvwidget.h>

#include <measure/cvview.h>

#include <QBoxLayout>

CVWidget::CVWidget(QWidget *parent, QXmlStreamAttributes &attributes)
    : ZelItemsWidget(parent, attributes)
{
    bool ok = false;
    // Base 0 accepts C prefixes, so "0x10" is 16; a missing attribute fails to convert and leaves
    // the width free.
    const int width = attributes.value(QLatin1String("width")).toString().toInt(&ok, 0);
    if (ok)
        setFixedWidth(width);
    const int height = attributes.value(QLatin1String("height")).toString().toInt(&ok, 0);
    if (ok)
        setFixedHeight(height);
    view = new CVView(this, attributes);
    boxLayout->addWidget(view, 1);
}
