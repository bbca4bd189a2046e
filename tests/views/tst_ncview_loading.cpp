#include "viewcore.h"

#include <nc/kimport2d.h>
#include <nc/nclist.h>
#include <nc/zeljob.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>
#include <views/ncviewjobaccess.h>
#include <views/show2dcmd.h>
#include <views/zelpainterpath.h>

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

namespace
{

// Records every call a view makes on a job's mutex and every restart of a parse. A restart goes
// to the job, and the call returns once the job's thread has parsed its first block again, so
// that the view reads the progress the parse has reached.
class RecordingAccess : public NCViewJobAccess
{
public:
    bool tryLock(ZelJob *job, int timeoutMs) override
    {
        tries << timeoutMs;
        return NCViewJobAccess::tryLock(job, timeoutMs);
    }
    void unlock(ZelJob *job) override
    {
        ++unlocks;
        NCViewJobAccess::unlock(job);
    }
    void reParseFile(ZelJob *job) override
    {
        ++reparses;
        NCViewJobAccess::reParseFile(job);
        const QDeadlineTimer deadline(5000);
        while (!(job->jobReady.load() && job->parseProgress > 0) && !deadline.hasExpired())
            QThread::yieldCurrentThread();
    }

    QList<int> tries;
    int unlocks = 0;
    int reparses = 0;
};

// Holds a mutex on a thread of its own until released, as the job's thread does while it
// parses.
class MutexHolder : public QThread
{
public:
    explicit MutexHolder(QMutex *mutex) : m_mutex(mutex)
    {
        start();
        m_held.acquire();
    }
    ~MutexHolder() override { release(); }
    void release()
    {
        if (isRunning()) {
            m_release.release();
            wait();
        }
    }

protected:
    void run() override
    {
        m_mutex->lock();
        m_held.release();
        m_release.acquire();
        m_mutex->unlock();
    }

private:
    QMutex *m_mutex;
    QSemaphore m_held;
    QSemaphore m_release;
};

const QStringList LoadingRectangleJob = {QStringLiteral("G0 X0 Y0"),
                                         QStringLiteral("G1 X100 F1000"), QStringLiteral("G1 Y50")};

KImport2D segment(int type, double x0, double y0, double x1, double y1)
{
    KImport2D s;
    s.action = type;
    s.start = X3Point(x0, y0, 0);
    s.end = X3Point(x1, y1, 0);
    return s;
}

QRectF pathsBound(const QList<ZelPainterPath *> &paths)
{
    QRectF bound;
    for (const ZelPainterPath *path : paths)
        bound = bound.united(path->boundingRect());
    return bound;
}

} // namespace

// How programs reach the view: record lists, files through the view's own job, loading jobs
// polled under a tried mutex, imports and the editor's lines, with the real job.
class TstNCViewLoading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fileSources_data();
    void fileSources();
    void recordListDrawnAtOnce();
    void recordListOverAClearedView();
    void programNames();
    void editorList_data();
    void editorList();
    void importsKeep_data();
    void importsKeep();
    void emptyImportChangesNothing();
    void busyMutexOnlyTried();
    void stalledParseRestartedOncePerPoll();
    void fitAndZoomDuringConversion();
    void runawayJobIsDrawnToItsFault();
    void emptyJobShowsNoPreview();

private:
    QString writeJob(const QString &name, const QStringList &lines);
    void showView(NCView &view);
    std::unique_ptr<ViewFixture> m_f;
};

void TstNCViewLoading::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
}

void TstNCViewLoading::init()
{
    m_f = std::make_unique<ViewFixture>();
}

void TstNCViewLoading::cleanup()
{
    m_f.reset();
}

QString TstNCViewLoading::writeJob(const QString &name, const QStringList &lines)
{
    const QString path = m_f->dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(lines.join(QLatin1Char('\n')).toLatin1() + "\n");
    return path;
}

void TstNCViewLoading::showView(NCView &view)
{
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

void TstNCViewLoading::fileSources_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QString>("message");

    QTest::newRow("rectangle") << LoadingRectangleJob << false << 3 << QRectF(0, 0, 100, 50)
                               << QString();
    QTest::newRow("comments only") << QStringList{QStringLiteral("(nothing to cut)"), QString()}
                                   << false << 0 << QRectF() << QString();
    QTest::newRow("missing file") << QStringList() << true << 0 << QRectF()
                                  << QStringLiteral("Error Load NC: File Isn't Exists:");
}

void TstNCViewLoading::fileSources()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, missing);
    QFETCH(int, shown);
    QFETCH(QRectF, rect);
    QFETCH(QString, message);
    const QString path =
        missing ? m_f->dir.filePath(QStringLiteral("gone.nc")) : writeJob("job.nc", lines);
    QVERIFY(!path.isEmpty());
    MessageCollector messages;
    NCView view(nullptr, QStringLiteral("nc-view"));
    showView(view);
    view.changeProgramFile(path);
    QCOMPARE(view.programName, path);
    QCOMPARE(view.programSource, 1);
    if (shown > 0) {
        QTRY_VERIFY(view.programComplete);
        QCOMPARE(view.showList->size(), shown);
        QCOMPARE(view.programRect, rect);
        QCOMPARE(view.extents[2], rect.right());
        QCOMPARE(view.extents[3], rect.bottom());
        QCOMPARE(view.layers.first().displayList, view.showList);
        QVERIFY(view.layers.first().text.isEmpty());
    } else {
        QTRY_COMPARE(view.layers.first().text, QStringLiteral("No preview"));
        QVERIFY(!view.programComplete);
        QVERIFY(view.showList->isEmpty());
        // Nothing is left running for it.
        QVERIFY(!view.jobReadyTimer.isActive());
    }
    if (message.isEmpty()) {
        QVERIFY(messages.texts().isEmpty());
    } else {
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts().first().startsWith(message),
                 qPrintable(messages.texts().first()));
    }
}

void TstNCViewLoading::recordListDrawnAtOnce()
{
    using namespace records;
    QVector<QCmdRec *> list{new QCmdRec(move(QCmdRec::CodeRapid, 0, 0, 10, 10)),
                            new QCmdRec(move(QCmdRec::CodeLine, 10, 10, 60, 10)),
                            new QCmdRec(move(QCmdRec::CodeLine, 60, 10, 60, 40))};
    NCView view(nullptr, QStringLiteral("nc-view"));
    showView(view);
    view.changeProgram(&list);
    QVERIFY(view.programComplete);
    QCOMPARE(view.programSource, 3);
    QCOMPARE(view.showList->size(), 3);
    QCOMPARE(view.rapidPaths.size(), 1);
    QCOMPARE(view.feedPaths.size(), 1);
    // The extents start at the origin and take the feed ends.
    QCOMPARE(view.programRect, QRectF(0, 0, 60, 40));
    // The trace follows the list the caller gave.
    QCOMPARE(view.traceProgram, &list);
    QCOMPARE(view.layers.first().displayList, view.showList);
    // Shown again, the drawn list stays: no notice over it.
    view.hide();
    view.show();
    QVERIFY(view.layers.first().text.isEmpty());
    qDeleteAll(list);
}

// A view cleared by an empty file name and given a record list at once keeps the list: the
// file's poll, due later, finds nothing to say over it.
void TstNCViewLoading::recordListOverAClearedView()
{
    using namespace records;
    QVector<QCmdRec *> list{new QCmdRec(move(QCmdRec::CodeRapid, 0, 0, 10, 10)),
                            new QCmdRec(move(QCmdRec::CodeLine, 10, 10, 60, 10))};
    NCView view(nullptr, QStringLiteral("nc-view"));
    showView(view);
    view.changeProgramFile(QString());
    view.changeProgram(&list);
    QTRY_VERIFY(!view.jobReadyTimer.isActive());
    QVERIFY(view.ownJob->waitForParsed());
    QCoreApplication::processEvents();
    QVERIFY(view.layers.first().text.isEmpty());
    QCOMPARE(view.showList->size(), 2);
    qDeleteAll(list);
}

void TstNCViewLoading::programNames()
{
    QVector<QCmdRec *> list;
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.changeProgram(&list);
    QCOMPARE(view.shownProgramName(), QStringLiteral("imported-prglist"));
    NCList lines;
    lines.load(&LoadingRectangleJob);
    view.changeProgramFromList(&lines);
    QCOMPARE(view.shownProgramName(), QStringLiteral("imported-nclist"));
    ZelJob job(nullptr, true);
    view.changeProgramL(&job);
    QVERIFY(view.shownProgramName().isEmpty());
    QCOMPARE(view.programSource, 2);
    QCOMPARE(view.shownJob, &job);
}

void TstNCViewLoading::editorList_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("compensated");
    QTest::newRow("no compensation") << LoadingRectangleJob << false;
    QTest::newRow("G41 to the end")
        << QStringList{QStringLiteral("G0 X0 Y0"), QStringLiteral("G41"),
                       QStringLiteral("G1 X100 F1000"), QStringLiteral("G1 Y50")}
        << true;
}

void TstNCViewLoading::editorList()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, compensated);
    NCList list;
    list.load(&lines);
    NCView view(nullptr, QStringLiteral("editncview"));
    view.initEditview();
    view.changeProgramFromList(&list);
    QVERIFY(view.programComplete);
    QVERIFY(!view.showList->isEmpty());
    QCOMPARE(view.programRect, QRectF(0, 0, 100, 50));
    QCOMPARE(view.kerfApplied, compensated);
    QCOMPARE(view.showListB->isEmpty(), !compensated);
    QCOMPARE(view.layers.at(1).displayList == view.showListB, compensated);
    // The own job keeps no more than its last two records once drawn.
    if (compensated)
        QVERIFY(view.ownJob->processedRecords->size() <= 2);
}

void TstNCViewLoading::importsKeep_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QRectF>("paths");
    QTest::addColumn<QRectF>("rect");
    // The first contour lies in 0..10, the second in -30..-20; the extents start at the origin.
    QTest::newRow("keep") << true << QRectF(QPointF(-30, -30), QPointF(10, 10))
                          << QRectF(QPointF(-30, -30), QPointF(10, 10));
    QTest::newRow("replace") << false << QRectF(QPointF(-30, -30), QPointF(-20, -20))
                             << QRectF(QPointF(-30, -30), QPointF(0, 0));
}

void TstNCViewLoading::importsKeep()
{
    QFETCH(bool, keep);
    QFETCH(QRectF, paths);
    QFETCH(QRectF, rect);
    QVector<KImport2D> square{
        segment(KImport2D::Line, 0, 0, 10, 0), segment(KImport2D::Line, 10, 0, 10, 10),
        segment(KImport2D::Line, 10, 10, 0, 10), segment(KImport2D::Line, 0, 10, 0, 0)};
    QVector<KImport2D> line{segment(KImport2D::Line, -20, -20, -30, -30)};
    QVector<KImport2D *> first;
    for (KImport2D &s : square)
        first << &s;
    QVector<KImport2D *> second{&line[0]};
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.changeProgram(&first, false, false, 0, 0);
    QCOMPARE(view.programRect, QRectF(0, 0, 10, 10));
    view.changeProgram(&second, keep, false, 0, 0);
    QCOMPARE(view.importList, &second);
    QCOMPARE(pathsBound(view.feedPaths), paths);
    QCOMPARE(view.programRect, rect);
    QVERIFY(view.ownJob->jobRecords->size() <= 2);
}

void TstNCViewLoading::emptyImportChangesNothing()
{
    QVector<KImport2D> square{segment(KImport2D::Line, 0, 0, 10, 0),
                              segment(KImport2D::Line, 10, 0, 10, 10)};
    QVector<KImport2D *> first{&square[0], &square[1]};
    QVector<KImport2D *> none;
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.changeProgram(&first, false, false, 0, 0);
    const int shown = view.showList->size();
    const QRectF bound = pathsBound(view.feedPaths);
    view.changeProgram(&none, false, false, 0, 0);
    view.changeProgram(static_cast<QVector<KImport2D *> *>(nullptr), false, false, 0, 0);
    QCOMPARE(view.importList, &first);
    QCOMPARE(view.showList->size(), shown);
    QCOMPARE(pathsBound(view.feedPaths), bound);
    QCOMPARE(view.programRect, QRectF(0, 0, 10, 10));
}

void TstNCViewLoading::busyMutexOnlyTried()
{
    // A job shared with another thread, loaded and ready.
    ZelJob job(nullptr, false);
    QStringList lines = LoadingRectangleJob;
    job.loadStringList(lines);
    QVERIFY(job.jReady());
    RecordingAccess access;
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.setJobAccess(&access);
    showView(view);
    view.changeProgramL(&job);
    {
        MutexHolder holder(&job.jobLock);
        access.tries.clear();
        access.unlocks = 0;
        for (int poll = 0; poll < 3; ++poll) {
            view.checkJobReady();
            QVERIFY(view.jobReadyTimer.isActive());
            QCOMPARE(view.jobReadyTimer.interval(), 150);
        }
        QVERIFY(!view.programComplete);
        QVERIFY(!access.tries.isEmpty());
        for (int timeout : qAsConst(access.tries))
            QVERIFY2(timeout <= 10, qPrintable(QString::number(timeout)));
        QCOMPARE(access.unlocks, 0);
        QCOMPARE(access.reparses, 0);
    }
    // Released, the next polls draw the job.
    QTRY_VERIFY(view.programComplete);
    QCOMPARE(view.showList->size(), 3);
    QCOMPARE(view.programRect, QRectF(0, 0, 100, 50));
    for (int timeout : qAsConst(access.tries))
        QVERIFY(timeout <= 10);
    QVERIFY(access.unlocks > 0);
}

void TstNCViewLoading::stalledParseRestartedOncePerPoll()
{
    // 300 lines: the first block parses 256 of them, fewer records than a block.
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("G1 X%1 Y0 F1000").arg(i);
    ZelJob job(nullptr, false);
    job.loadStringList(lines);
    const double progress = job.parseProgress;
    QVERIFY(progress > 0 && progress < 0.999);
    QVERIFY(job.jobRecords->size() < job.blockSize);
    // The job's thread never reports it ready: its parse makes no progress between polls.
    job.holdReady(true);
    RecordingAccess access;
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.setJobAccess(&access);
    showView(view);
    view.changeProgramL(&job);
    // The first poll only notes the progress; the next finds it stalled and restarts the
    // parse, which the job's thread runs to its end: no later poll finds it stalled again.
    for (int poll = 0; poll < 4; ++poll) {
        view.checkJobReady();
        QCOMPARE(access.reparses, poll == 0 ? 0 : 1);
        if (poll == 0) {
            QCOMPARE(view.jobReadyTimer.interval(), 150);
            QCOMPARE(job.parseProgress.load(), progress);
        }
    }
    QCOMPARE(job.parseProgress.load(), 1.0);
    for (int timeout : qAsConst(access.tries))
        QVERIFY(timeout <= 10);
    // Ready at last, the view draws the whole job.
    job.holdReady(false);
    QTRY_VERIFY(view.programComplete);
    QCOMPARE(access.reparses, 1);
    QCOMPARE(view.showList->size(), 300);
    QCOMPARE(view.programRect, QRectF(0, 0, 300, 0));
}

void TstNCViewLoading::fitAndZoomDuringConversion()
{
    // A small job first, drawn whole.
    ZelJob job(nullptr, false);
    QStringList lines = LoadingRectangleJob;
    job.loadStringList(lines);
    NCView view(nullptr, QStringLiteral("nc-view"));
    showView(view);
    view.changeProgramL(&job);
    QTRY_VERIFY(view.programComplete);
    view.fitToViewRefresh();

    // Then 200,000 lines over 1000 x 199 units: a fit (as the file dialog asks 300 ms after
    // it) and a zoom land while the view converts it.
    const int count = 200000;
    lines.clear();
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("G1 X%1 Y%2 F1000").arg(i % 1000 + 1).arg(i / 1000);
    job.loadStringList(lines);
    view.changeProgramL(&job);
    QTRY_VERIFY(view.showListCount > 0);
    QVERIFY(!view.programComplete);
    view.fitToViewRefresh();
    QVERIFY(!view.programComplete);
    view.setScale(1.05, true);
    view.resize(420, 300);
    QVERIFY(!view.programComplete);
    QTRY_VERIFY_WITH_TIMEOUT(view.programComplete, 60000);
    QCOMPARE(view.showList->size(), count);
    QCOMPARE(view.programRect, QRectF(0, 0, 1000, 199));
    // Fitted to the whole program: a fit now changes nothing.
    const QPointF centre = view.centre;
    QCOMPARE(view.zoom, 0.95);
    view.fitToViewRefresh();
    QCOMPARE(view.centre, centre);
    QVERIFY(qAbs(centre.x() - 500) < 50 && qAbs(centre.y() - 99.5) < 50);
}

void TstNCViewLoading::runawayJobIsDrawnToItsFault()
{
    // A loop that moves on every pass until the parse's line bound stops it.
    const QString path = writeJob("loop.nc", {"G91 G1 F1000", "N2 X1", "GOTO 2"});
    MessageCollector messages;
    ZelJob job(nullptr, false);
    job.setParseBounds(1000, CProgram::MaxRecords);
    job.loadFile(path, false);
    NCView view(nullptr, QStringLiteral("nc-view"));
    showView(view);
    view.changeProgramL(&job);
    view.fitToViewRefresh();
    QTRY_VERIFY_WITH_TIMEOUT(view.programDrawn(), 30000);
    QCOMPARE(job.parseError(), int(CProgram::ParseRunaway));
    const int records = job.jobRecords->size();
    QVERIFY(records > 100);
    // The path so far, every move of it, fitted.
    QCOMPARE(view.showList->size(), records);
    QCOMPARE(view.programRect.left(), 0.0);
    QVERIFY(view.programRect.width() > 100);
    const QPointF centre = view.centre;
    const double zoom = view.zoom;
    view.fitToViewRefresh();
    QCOMPARE(view.centre, centre);
    QCOMPARE(view.zoom, zoom);
    // And the fault, once.
    QCOMPARE(messages.texts().filter(CProgram::resultText(CProgram::ParseRunaway)).size(), 1);
}

void TstNCViewLoading::emptyJobShowsNoPreview()
{
    const QString rectangle = writeJob("rectangle.nc", LoadingRectangleJob);
    const QString empty = m_f->dir.filePath(QStringLiteral("empty.nc"));
    {
        QFile file(empty);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ZelJob job(nullptr, false);
    job.loadFile(rectangle, false);
    NCView view(nullptr, QStringLiteral("nc-view"));
    showView(view);
    view.changeProgramL(&job);
    QTRY_VERIFY(view.programDrawn());
    QCOMPARE(view.showList->size(), 3);
    // The empty file over it: ready at once without records, and the view says so instead of
    // keeping the earlier job's area.
    job.loadFile(empty, false);
    QVERIFY(job.waitForParsed());
    QCOMPARE(job.jobRecords->size(), 0);
    view.changeProgramL(&job);
    QTRY_COMPARE(view.layers.first().text, QStringLiteral("No preview"));
    QVERIFY(view.showList->isEmpty());
    QVERIFY(!view.jobReadyTimer.isActive());
    QVERIFY(!view.showListTimer.isActive());
}

ZEL_TEST(TstNCViewLoading)
#include "tst_ncview_loading.moc"
