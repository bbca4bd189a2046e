#pragma once

#include <cam/nest/knest_config_t.h>
#include <cam/nest/nest_individual_t.h>
#include <cam/nest/npart.h>

#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>

// One nesting worker: evaluates a queue of candidates in the thread it is moved to, each on one
// fresh sheet of the core object's nesting sheet size, and stores each result in its candidate
// before clearing the candidate's `busy` (release). The driver fills the queue before the
// thread starts; afterwards only the worker touches it. The candidates belong to the driver.
class KNestingProcess : public QObject
{
    Q_OBJECT

public:
    KNestingProcess(const knest_config_t &config, int number);
    ~KNestingProcess() override;

    void add(nest_individual_t *individual);
    // Appends the sheet of round(1,000,000 x width) by round(1,000,000 x height) nesting units
    // (mm in), rounded half away from zero: (0,0), (0,H), (W,H), (W,0), id 5,000,000.
    void addSheet(double width, double height);
    // Asks the running placement to end before its next part, and every later one before its
    // first: those candidates come back not evaluated. Callable from any thread.
    void requestStop();
    // For tests: the parts placed while a stop request stood.
    int placedAfterStop() const;
    // For tests: the sheets waiting.
    const QVector<NPart> &waitingSheets() const { return sheets; }

public slots:
    // Evaluates every queued candidate, then emits finished().
    void process();

signals:
    void finished();
    void placementDone();
    // Declared for the driver; nothing emits it.
    void error(QString err);

private:
    QVector<nest_individual_t *> queue;
    knest_config_t settings;
    QVector<NPart> sheets;
    int number;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_placedAfterStop{0};
};
