#pragma once

#include <QLineEdit>
#include <QPointer>

// SLineEdit: the in-place edit line that a value label (KLabel) opens over itself. A right
// press or a focus loss with Qt's "other" reason asks the label to close the edit; any other
// press passes on to the label without the line edit's own handling, except over the widget
// set by `setPassThrough` (the G-code keypad beside the line): the line holds the mouse grab,
// so a left press and its release there go to the widget under the pointer, as if no grab
// were held. Owned by its label. GUI thread only.
class SLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SLineEdit(QWidget *parent);

    // The widget whose presses are passed on to it; null: none.
    void setPassThrough(QWidget *widget) { m_passThrough = widget; }

signals:
    void signalHideEditLine();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The child of the pass-through widget under `globalPos` while that widget is shown; null
    // elsewhere.
    QWidget *passThroughAt(const QPoint &globalPos) const;
    // Sends `event` to `target` at the same place on the screen.
    static void forward(QWidget *target, QMouseEvent *event);

    QPointer<QWidget> m_passThrough;
    // The widget that took the last press passed on: its release goes there too.
    QPointer<QWidget> m_pressedThrough;
};
