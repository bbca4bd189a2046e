#pragma once

#include <QLineEdit>

// SLineEdit: the in-place edit line that a value label (KLabel) opens over itself. A right
// press or a focus loss with Qt's "other" reason asks the label to close the edit; any other
// press passes on to the label without the line edit's own handling. Owned by its label. GUI
// thread only.
class SLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SLineEdit(QWidget *parent);

signals:
    void signalHideEditLine();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
