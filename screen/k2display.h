#pragma once

#include <screen/klabel.h>

#include <QColor>

// K2Display: an editable value field: a label, centred and styled, that opens the numeric
// keyboard dialog when pressed and hands the entered text on with dataChanged. Without an item
// it shows the entered text itself; with one the item binding keeps its text. Each press opens
// a new dialog, which owns itself. Owned by its parent widget. GUI thread only.
class K2Display : public KLabel
{
    Q_OBJECT

public:
    K2Display(QWidget *parent, KXmlItem *item);

    using KLabel::setBColor;
    // The background colour (validation marks an invalid entry this way).
    void setBColor(const QColor &color);

public slots:
    void qwertyAccepted(QString line);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
