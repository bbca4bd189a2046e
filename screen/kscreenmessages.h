#pragma once

#include <screen/ksvgpixmapcache.h>

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

// KScreenMessages: the error box of a screen that covers the work screen (the CAD/CAM screen,
// the tube CAD screen), whose log and popup the user cannot see there. While its screen (the
// parent it is built on) is shown, every level-1 operator message (KMessageNotifier, the
// queue behind kmessage) joins the box, the newest last, at most MaxLines of them, each line
// "hh-mm-ss: text"; a repeat of the last line takes its place with the new time. The box lies
// over the screen's lower middle, above its pages, and stays until the user closes it (its
// close button). Messages of other levels never show; nothing shows while the screen is
// hidden, and hiding the screen closes the box. The screen installs it by building it; it is
// owned by the screen. GUI thread (messages queued on other threads arrive queued).
class KScreenMessages : public QWidget
{
    Q_OBJECT

public:
    // The level shown: errors.
    static constexpr int ShownLevel = 1;
    static constexpr int MaxLines = 5;
    // Pixels between the box and the screen's bottom edge (clear of a ruler or a status row),
    // and between the box's frame and its content.
    static constexpr int BottomGap = 40;
    static constexpr int Margin = 12;

    explicit KScreenMessages(QWidget *screen);

    // The lines shown, oldest first; empty while the box is closed.
    QStringList lines() const { return m_lines; }
    QPushButton *closeButton() const { return m_closeButton; }

public slots:
    // The operator message `text` of `level`: shown when it is an error and the screen shows.
    void takeMessage(const QString &text, int level);
    // Empties the box and hides it (its close button).
    void closeMessages();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Sizes the box for its lines and puts it over the screen's lower middle.
    void place();

    QWidget *m_screen = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_closeButton = nullptr;
    KSvgPixmapCache m_icon;
    QStringList m_lines;
    // The text of the last line, to know its repeat.
    QString m_lastText;
};
