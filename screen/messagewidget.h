#pragma once

#include <screen/nwidget.h>

#include <QStringList>
#include <QTimer>

class KListWidget;
class KXmlItem;

// MessageWidget: the log view, a list of every operator message line ("hh-mm-ss: text") that
// the core object announced since the view was made; a view made while the start or a profile
// change builds the screens also holds the lines of the messages queued before it
// (earlyMessageLines). Lines arriving within 300 ms of each other are inserted together, and
// the newest row becomes current. The log page of the screen container, the profile's
// "logview" (the work screen's list) and the settings window's log tab use it.
// When shown it hides the panels its item names in "hide-list". Owned by its parent; GUI thread
// (lines raised on other threads arrive queued).
class MessageWidget : public NWidget
{
    Q_OBJECT

public:
    // How long the view waits for more lines before it inserts them, ms.
    static constexpr int BatchMs = 300;

    // `margin`: pixels between the view's edges and the list. The optional item gives the
    // name ("name", or "widget-name" when that is empty), the hide list ("hide-list", names
    // separated by ";"), the exclusive flag ("exclusive" is "yes") and the id ("id"; -1
    // when absent or not an integer).
    MessageWidget(QWidget *parent, int margin, KXmlItem *item);

    KListWidget *list() const { return m_list; }
    // The timer of the pending batch.
    QTimer &batchTimer() { return m_batchTimer; }
    QString name() const { return m_name; }
    QStringList hideList() const { return m_hideList; }
    bool exclusive() const { return m_exclusive; }
    int id() const { return m_id; }

public slots:
    // The line joins the pending batch; the batch timer starts again.
    void append(QString s);
    // The pending lines, if any, go to the end of the list in one insert; the last row
    // becomes current.
    void appendList();
    // Empties the list; row 0 is made current.
    void clearList();

signals:
    // Back to the work screen (connected by the screen container).
    void go2work();

protected:
    // Left and Up select the previous row, Right and Down the next, within the list; other
    // keys are taken without effect. Ignored while the view is hidden.
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Inserts the pending lines, hides the panels of the hide list and activates the window.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    KListWidget *m_list = nullptr;
    int m_margin = 0;
    QStringList m_pending;
    QTimer m_batchTimer;
    QString m_name;
    QStringList m_hideList;
    bool m_exclusive = false;
    int m_id = -1;
};
