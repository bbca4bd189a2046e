#pragma once

#include <screen/ksvgpixmapcache.h>

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

// MessagesPopup: the semi-transparent overlay of the work screen that shows the operator
// messages of the last few seconds: of the queue's last ten messages those queued today and
// younger than their display time, oldest first, each line "hh-mm-ss: text" after the icon of
// its level. A message still unseen starts its display time when the popup first considers
// it. It shows itself while there is something to show and hides itself when nothing is
// left; its size follows the lines, and every change of size is announced so that its owner
// places it again. Reads the queue under MessageMutex. Owned by its parent; GUI thread.
class MessagesPopup : public QWidget
{
    Q_OBJECT

public:
    // Pixels between the frame and the lines, and between the icon and the text.
    static constexpr int Margin = 10;
    // How many of the newest messages are shown at most.
    static constexpr int ShownMessages = 10;
    // The tick, ms.
    static constexpr int TickMs = 500;

    explicit MessagesPopup(QWidget *parent);

    // The height of one line as last measured; 0 before the first.
    int lineHeight() const { return m_lineHeight; }
    // The lines shown since the last update, oldest first.
    QStringList shownLines() const;
    // The id of the 500 ms tick (a QTimerEvent of this id is one tick).
    int tickTimerId() const { return m_tickTimer; }

public slots:
    // Takes the messages to show from the queue, measures them and shows, sizes or hides the
    // popup; nothing while the parent is hidden.
    void updateMessages();

signals:
    // The size changed: the owner places the popup again.
    void arrangePopupMessages();

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Line
    {
        QString text;
        int level;
    };
    // What to show now, from the queue.
    QList<Line> linesToShow();
    bool parentHidden() const;

    KSvgPixmapCache m_infoIcon;
    KSvgPixmapCache m_warningIcon;
    int m_margin = Margin;
    int m_lineHeight = 0;
    // A default colour: the frame is filled black.
    QColor m_fill;
    int m_tickTimer = 0;
    QList<Line> m_lines;
};
