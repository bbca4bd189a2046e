#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class KCdr;
class KDxf;
class KHpgl;
class QThread;
class QTimer;

// The drawing at `path` read by the one reader given (the others null): whether it was read,
// and the reader's error in `error`. On the thread that owns the readers' work.
bool readDrawingWith(const QString &path, KHpgl *hpgl, KCdr *cdr, KDxf *dxf, QString *error);

// KImportRead: one drawing read off the window thread. The work (a reader, then what is taken
// from ImportLayers after it) runs on a thread of its own while the read holds the import
// guard (beginImportRead), and the progress box of the screens (ZelDialogsBase) shows it: opened
// at the start, stepped every 100 ms from ImportProgress over the work's two stages (the
// reader, then what follows it), brought to its end and closed once the thread has ended.
// Then the guard is given back, finished() is emitted on the window thread and the object
// deletes itself. Deleting it earlier (its parent going) waits for the work first. The work
// may touch nothing but its own data and `stage`. Window thread only.
class KImportRead : public QObject
{
    Q_OBJECT

public:
    // Starts `work` with the box showing `text`; null, starting nothing, while another read
    // holds the guard.
    static KImportRead *start(const QString &text, std::function<void(KImportRead &)> work,
                              QObject *parent);
    ~KImportRead() override;

    // The stage the work is in: 0 the reader, 1 what follows it. Set by the work.
    std::atomic<int> stage{0};

signals:
    void finished();

private:
    explicit KImportRead(QObject *parent);
    void stepBox();
    void threadEnded();
    // Waits for the thread and ends the read: box, guard.
    void endRead();

    QThread *m_thread = nullptr;
    QTimer *m_timer = nullptr;
    bool m_boxOpen = false;
    bool m_ended = false;
    int m_steps = 0;
};
