#pragma once

#include <QListWidget>
#include <QTimer>

class ZelJob;

// The source lines of a job around one target line: a window of 100 lines, refilled when the
// target moves. Selection requests are folded by a 50 ms timer; the job's lines are read only
// through its non-blocking range read, so a busy job just delays the fill.
class NCListView : public QListWidget
{
    Q_OBJECT

public:
    explicit NCListView(QWidget *parent = nullptr);
    ~NCListView() override = default;

    static constexpr int WindowLines = 100;
    static constexpr int FoldMs = 50;
    // The most characters of a line a row shows (then "..."): the list lays out each row's
    // text on the GUI thread, and a line of megabytes would hold it for minutes.
    static constexpr int ShownChars = 1000;
    // A line as its row shows it: blanks simplified, cut after ShownChars characters.
    static QString shownText(const QString &line);

    int windowStart = 0;
    int windowEnd = 0;
    int targetLine = 0;
    // Not owned; set by whoever creates the view, before the first changeList().
    ZelJob *job = nullptr;
    QTimer reloadTimer;
    QTimer selectTimer;

public slots:
    void selectLine(int n);
    void selectNext();
    void selectPrev();
    void checkReload();
    void selectLine();
    void reload();
    void changeList();
    void noList();

signals:
    void visibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Lists the job's lines windowStart .. windowEnd - 1; false when the job was busy.
    bool fill();
    void startSelect();
};
