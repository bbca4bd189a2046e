#pragma once

#include <QComboBox>

// KomboBox: a combo box styled by the interface style sheet (HMIStyle), applied when it is
// made. It paints its current text itself, 5 pixels in from both sides, left-aligned and
// vertically centred, in the palette's window-text colour, without an icon. GUI thread.
class KomboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit KomboBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
