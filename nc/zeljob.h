#pragma once

#include <nc/cprogram.h>
#include <nc/joblines.h>
#include <nc/zelrecordreaper.h>

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <QWaitCondition>
#include <atomic>
#include <functional>

class CKerf;
class KFlipTransformation;
class KImport2D;
class NCList;
class QCmdRec;
class ZelKnife;
struct KSurfaceCorrectionInput;
struct XRect;

// The loaded job: a parser that also holds the text lines of an NC program, the records parsed
// from them and a second record list made by the tangential-knife or tool-radius processors.
// A file is read and parsed to its end on the job's own thread, which releases `jobLock`
// between slices of the parse: readers take the records as they come, and the GUI thread never
// parses itself meanwhile. jReady() and parseEnded() tell that the parse has ended.
// Line lists (loadList, loadStringList) are parsed on demand, one block at a time, by
// whichever thread reads them, under `jobLock`.
//
// `jobLock` is not recursive: the "_NS" operations expect the caller to hold it.
// isJListEmpty() and getList() only try it. The flags the threads share are atomics.
class QTextCodec;

class ZelJob : public CProgram
{
    Q_OBJECT

public:
    ZelJob(QObject *parent, bool secondary);
    ~ZelJob() override;

    // Job thread: ends it (exit flag, wake, quit, wait); a later load starts it again. False
    // when it was not running.
    bool jExit();

    // Loaders.
    // loadFile() reads and parses every file on the job's thread. A file over ThreadThreshold
    // bytes is one whose load the screens follow with a progress box.
    static bool isLargeFile(const QString &name);
    // The profile's codec that the reader decodes a file of `fileSize` bytes with (null: none,
    // the file's own encoding as ProgramText finds it), and the codec the job text editor
    // popup first tries on a file that begins with `head`.
    static QTextCodec *readerCodec(qint64 fileSize);
    static QTextCodec *lineCodec(qint64 fileSize, const QByteArray &head);
    void loadFile(QString name, bool verbose);
    void loadFileNow(QString name);
    void loadFile();
    void loadList(NCList *list, const QString &name);
    void loadStringList(QStringList &lines);
    void parseStringList(QStringList &lines) { loadStringList(lines); }
    void changeProgram(QVector<QCmdRec *> *source);
    void changeProgramL();
    void reParseFile();
    virtual void clearJob();
    // Deletes the records reParseFile dropped (callers hold jobLock).
    void freeRetiredRecords();
    void resetTRC() { clearJob(); }

    // The parser's scan of a program file is the job's scan of its lines.
    void loadSubList() override { loadSubListL(); }
    using CProgram::loadSubList;

    // Records by number and by source line.
    virtual bool getCmd(QCmdRec *out, int n, int &number);
    virtual bool getCmd_NS(QCmdRec *out, int n, int &number);
    virtual bool getACmd(QCmdRec *out, int n, int &number);
    virtual bool getACmd_NS(QCmdRec *out, int n, int &number);
    bool getCmdByLine(QCmdRec *out, int hint, int line, int &number, int direction);
    void setCmdByLine(int line);

    // Lines and counts.
    virtual int jCountList();
    virtual QString getLine(int i);
    virtual QString getLine_NS(int i);
    // True while another thread holds `jobLock`, or when the job has neither lines nor records.
    virtual bool isJListEmpty();
    virtual bool jReady() { return jobReady.load() && !m_readyHeld.load(); }
    // `jobLock` for a reader: the job's thread, parsing, lets readers that wait for it in
    // before it takes the lock again. tryLockForReading gives up after `timeoutMs`.
    void lockForReading();
    bool tryLockForReading(int timeoutMs);
    // Waits on the calling thread until the job is ready (its parse has ended), at most
    // `timeoutMs`: false when it is not ready by then. For callers that need the whole job
    // at once, off the GUI thread or in tests; the screens wait for parseEnded().
    bool waitForParsed(int timeoutMs = 60000);
    // The job's thread is parsing the job: its records come as they are made.
    bool parsingOnThread() const { return m_threadParsing.load(); }
    // A load or a restart of the parse has not ended yet: the job's thread reads or parses it.
    bool parsePending() const
    {
        return !jobReady.load() &&
               (loading.load() || reloadRequested.load() || m_threadParsing.load() ||
                m_parseRequested.load());
    }
    // A run has read the job's records: the next reset of the file state parses it again.
    void noteRunStarted() { m_runSinceParse = true; }
    // Test hook: while held, jReady() reports false whatever the parse has reached, so that a
    // test decides when a caller waiting for the job sees it ready.
    void holdReady(bool held) { m_readyHeld = held; }
    // Test hook: called on the job's thread under the wait lock, with false when a pass has
    // found no further request and is about to mark the job ready, with true when the
    // thread has been woken from its wait for the next request.
    void setPassHook(std::function<void(bool woken)> hook) { m_passHook = std::move(hook); }
    bool getList(QStringList *out, int start, int count);
    // More records may still come from the lines: they are read and their parse has neither
    // ended nor failed (callers hold `jobLock`). A reader's getACmd parses them on demand.
    // While the job's thread parses, they come from there.
    bool moreToParse_NS() const
    {
        return m_threadParsing.load() ||
               (parseProgress < 1.0 && !jobLines.isEmpty() && mayParse());
    }

    // Block reader (callers hold `jobLock`).
    virtual int readFileBlock(int n);
    virtual int parseListStart(QVector<QCmdRec *> *records);
    virtual int jCountList_NS() { return jobLines.size(); }
    virtual bool isGProgram();
    virtual void loadSubListL();
    int readESSI();
    int findListPos();
    void knife_trc_start();

    // Start and resume points.
    // The machine position a parse starts from, set under `jobLock` (the job's thread reads
    // it when it begins a parse).
    void setStartPosition(const ZelXPoint &p);
    bool findStartProgramPoint(QCmdRec *rec, ZelXPoint &point);
    void fixStartPoint(ZelXPoint *point, bool &found);
    bool isFixedPoint(QCmdRec *rec);
    bool findCurrentProgramPoint(QCmdRec *rec, ZelXPoint *point, int &number);
    // The line or arc nearest to a picked XY point, within 20; the point moves onto it.
    bool findNewProgramPoint(QCmdRec &rec, ZelXPoint &point, int &number);

    // State.
    bool resetFileState(QCmdRec *rec);
    bool resetFileState2(QCmdRec *rec);
    bool isJobAbsolute();
    void setNCCurrentPosition();
    void lineStarted(int line);
    int getArcRecoveredLCount() const { return recoverySegmentCount; }
    int getArcRecoveredACount() const { return recoveryPointCount; }

    // The fault that ended the last parse (a result code of the line loop), 0 when none. A job
    // with a fault is never complete and must not start.
    int parseError() const { return m_parseError.load(); }
    // The operator text of that fault (CProgram::faultText: the address of a word without a
    // value named), empty when none. Takes `jobLock`.
    QString parseErrorText();
    // Parsed to the end without a fault.
    bool parseComplete() const;

    // Extents of a record list in machine coordinates, checked against the soft limits.
    bool getProgramRect(XRect &rect, QVector<QCmdRec *> *list);
    bool expandRect(XRect &rect, const ZelXPoint &point);

    // Programs derived from the job. The transforms read the job with the locking getters and
    // write lists the caller owns; null output lists give -1.
    // `out` (its records deleted) becomes a transformed copy of the job, the parsed records
    // only with `parsedOnly`; the number of records read.
    int scaleXY(QVector<QCmdRec *> *out, KFlipTransformation *t, bool parsedOnly);
    using CProgram::scaleXY;
    // `out` (its records deleted) becomes the job wrapped onto a cylinder of `radius`.
    void convert(QVector<QCmdRec *> *out, int option, double radius);
    // The job repeated in `rows` by `columns` copies, `dx` and `dy` apart, ending the program
    // once; into `processedRecords`, or from `source` into `target`.
    int rowColumnNesting(int rows, int columns, double dx, double dy);
    int rowColumnNesting(QVector<QCmdRec *> *source, QVector<QCmdRec *> *target, int rows,
                         int columns, double dx, double dy);
    // The job corrected by the camera markers, written as "<job>.vision"; true when corrected
    // records were written (the file is emptied when the correction gave none).
    bool applyDistortionCorrection();
    // Height-map and surface-path probing programs and their corrections of the job's
    // records as they stand (the caller has loaded the job with loadFileNow), by the installed
    // surface correction. The probing programs give whether their file was written; the
    // corrections 1 when written, 0 when no height point is probed or the write failed. The
    // path operations cut the job's own records into pieces of at most 1, and they stay cut.
    // The corrections read the heights and values of `input` (the core object's, taken at the
    // call, when null).
    bool generateZmap(QString fileName);
    bool generateZpath(QString fileName);
    int applyZmap(QString fileName, const KSurfaceCorrectionInput *input = nullptr);
    int applyZpath(QString fileName, const KSurfaceCorrectionInput *input = nullptr);
    // The knife-processed records as "knife_hh_mm_ss_zzz.nc"; nothing without them.
    void writeKnife();
    // The job made of CAD import segments.
    void changeProgram(QVector<KImport2D *> *imports);
    // The job parsed to the end and written as the dot-marking program "dots.txt".
    void printDots();
    // Debug listing of the lines of the source list with `axes` axes.
    void printProgram(int axes);

    QVector<QCmdRec *> *records() { return jobRecords; }
    QVector<QCmdRec *> *processed() { return processedRecords; }

    // Shared with the job thread and the readers.
    std::atomic<bool> exitRequested{false};
    std::atomic<bool> knifePass{false};

    // Soft-limit pass state.
    bool checkMax[6] = {};
    bool checkMin[6] = {};
    // The soft limits of one walk of getProgramRect, read once at its start.
    double limitMax[6] = {};
    double limitMin[6] = {};
    bool limitReported = false;
    bool axisSeen[8] = {};
    bool rectStarted[8] = {};

    // Written by the loads, read by a parse on the job's thread.
    std::atomic<qint64> fileSize{0};
    JobLines jobLines;
    int recordBase = 0;
    bool visionCorrected = false;
    QVector<QCmdRec *> *jobRecords;
    QVector<QCmdRec *> *processedRecords;
    // Records of a parse that reParseFile dropped (held under jobLock), deleted by the job's
    // thread once it has parsed the first block again: a start from the first record does
    // not wait for a million records to be freed.
    QVector<QVector<QCmdRec *>> retiredRecords;
    // Frees them on a thread of its own a short while after the job's thread handed them on.
    ZelRecordReaper recordReaper;
    CKerf *kerf;
    ZelKnife *knife;
    std::atomic<bool> trcActive{false};
    int startedLine = 0;
    std::atomic<bool> loading{false};
    const bool secondary;
    QMutex jobLock;
    QMutex waitLock;
    std::function<void(bool)> m_passHook;
    QThread thread;
    QWaitCondition wakeUp;
    std::atomic<bool> jobReady{false};
    std::atomic<bool> reloadRequested{false};
    std::atomic<double> loadProgress{0.0};

    // Files larger than this load on the job thread (mill and router machines only).
    static constexpr qint64 ThreadThreshold = 2999999;
    // Files of this size or more are refused.
    static constexpr qint64 MaxFileSize = 1073741825;
    static constexpr int LoadBatch = 10001;
    static constexpr int BlockLines = 256;
    static constexpr int KnifeLineLimit = 500001;

    // The job's thread holds the slices of a parse between them. A slice ends early, after
    // at least EarlyHandoverUs, once a reader waits for the lock: a reader on the GUI thread
    // then waits about a block of lines, not a whole slice.
    static constexpr int ParseSliceMs = 8;
    static constexpr int EarlyHandoverUs = 1000;
    static constexpr int LockHandoverUs = 100;
    // Readers that took the lock within ReaderIdleUs keep their turn, up to ReaderTurnUs
    // per slice of the parse.
    static constexpr int ReaderIdleUs = 1000;
    static constexpr int ReaderTurnUs = 8000;

signals:
    // The parse of a load or of a restart has ended, with or without a fault (from the job's
    // thread: receivers on other threads get it queued). jReady() is true by then.
    void parseEnded();

public slots:
    void run();

protected:
    // Parses one line the reader has taken (a job line or a line of a static body) at
    // `lineIndex`: -1 to go on, 0 at the program end, else the fault that stops the parse.
    virtual int parseJobLine(QString &text);

private:
    // lockForReading() for a scope.
    struct ReadLock {
        explicit ReadLock(ZelJob *job) : job(job) { job->lockForReading(); }
        ~ReadLock() { job->jobLock.unlock(); }
        ReadLock(const ReadLock &) = delete;
        ReadLock &operator=(const ReadLock &) = delete;
        ZelJob *job;
    };
    // The time a reader on the GUI thread lets the parse run without reaching a line it had
    // not read before (ms): past it the block ends and the reader returns, so that an endless
    // program loop cannot freeze the screens. A parse that goes on through the program keeps
    // the reader until its record is there, as on any other thread.
    struct ReaderBudget {
        qint64 ms = 0;
        int linesReached = 0; // when the clock last started
        QElapsedTimer clock;
        // True when the parse has gone `ms` without a new line; a new line restarts the clock.
        bool spent(int reached);
    };
    // A budget for `ms` on the GUI thread, none on other threads.
    static ReaderBudget *guiBudget(ReaderBudget &budget, qint64 ms, int linesReached);
    // One block under the reader's budget (none: the whole block); true when it is spent.
    bool readBlockWithin(ReaderBudget *budget);
    // A reader's start under the lock: false for a job without lines and records; a job that
    // is not G-code and has no records yet is read as ESSI.
    bool prepareRead();
    // Parses blocks until the reader has what it needs (getCmd, getCmdByLine). False when the
    // budget ran out before the whole program the processors need was parsed.
    bool parseForRecord(int n, int blockLimitMs, bool resetRunClock);
    // Runs the knife or kerf pass the last record asks for when the reader finds the record.
    // False when the budget ran out before the whole program was parsed.
    bool runProcessors(bool startKnifeWhenEmpty, int budgetMs);
    // Source list: the processed records when there are any.
    QVector<QCmdRec *> *sourceList() const
    {
        return processedRecords->isEmpty() ? jobRecords : processedRecords;
    }
    bool lastRecordRadius() const;
    bool lastRecordKnife() const;
    // Parses to the end under the caller's lock; false when the budget ran out first.
    bool parseToEnd(ReaderBudget *budget = nullptr);
    // A job file too large for the knife pass starts its parse without the knife setting; the
    // program may switch the knife on itself.
    void dropKnifeSettingOfLargeJob();
    // Ends the parse: progress 1.0, call frames dropped, extents published.
    int endParse();
    // Keeps a fault of the line loop and reports it for the main job.
    void parseFailed(int code);
    // The reader of loadFile(): reads `fileName` into `jobLines` unless a later load has
    // changed the read generation; `clearFirst` empties `jobLines` first.
    void readLines(int generation, bool clearFirst);
    // Releases and retakes the lock the caller holds, so that other readers get in.
    void yieldLock();
    // Readers may parse further blocks: the lines are read and the parse has no fault, and
    // the job's thread is not parsing them itself.
    bool mayParse() const;
    // The job's thread parses the job and the caller is the GUI thread, which only reads.
    bool parsingElsewhere() const;
    // The job's thread: parses the rest of the job in slices of ParseSliceMs, releasing
    // `jobLock` (held on entry and on return) between them; stops early when a later load,
    // a restart or the end of the job takes over (false then).
    bool parseInSlices();
    // Releases `jobLock` for long enough that a reader waiting for it gets in.
    void handLockToReaders();
    // Whether the parse's slice begun at `slice` has had its time.
    bool parseSliceEnded(const QElapsedTimer &slice) const;
    // Marks the job ready and wakes waitForParsed().
    void setReady();
    // Restarts the parse on the job's thread (callers hold `jobLock`): the records go to the
    // retired list and the thread parses the lines again.
    void restartParse_NS();
    // The resets' restart: only once a run has read the records (callers hold `jobLock`).
    void restartAfterRun_NS();
    // Empties the job for records that are handed over (changeProgram): they are the whole
    // program, so the lines of an earlier load go too, or readers would parse them after the
    // records.
    void clearForHandedRecords();
    // The records were handed over rather than parsed from lines: a restart of the parse has
    // nothing to parse again and must keep them.
    bool handedRecords() const { return jobLines.isEmpty() && !jobRecords->isEmpty(); }
    // Set with setNCCurrentPosition(): the machine position the controller last reported.
    ZelXPoint m_machinePosition;

    std::atomic<int> m_parseError{0};
    // The text of `m_parseError`, written with it (under `jobLock`).
    QString m_parseErrorText;
    std::atomic<bool> m_readyHeld{false};
    // The job's thread parses the job: other threads only read the records it has made.
    std::atomic<bool> m_threadParsing{false};
    // Readers waiting for `jobLock` through lockForReading(), and when one last took it
    // (steady clock, ns).
    std::atomic<int> m_lockWaiters{0};
    std::atomic<qint64> m_lastReadNs{0};
    // A run has read the records since their parse began.
    std::atomic<bool> m_runSinceParse{false};
    // waitForParsed() waits on it.
    QMutex m_readyLock;
    QWaitCondition m_readyChanged;
    // A synchronous load stops a read of the job thread: the thread's reader returns at its next
    // batch when the generation changes, and readers of the file run one at a time, so two
    // reads never fill `jobLines` together. Recursive: loadFileNow() holds it around loadFile().
    std::atomic<int> m_readGeneration{0};
    // The generation of the last request for the job thread, set with the request under
    // `jobLock`: a synchronous load made before the thread begins that read makes it stale.
    int m_requestGeneration = 0;
    QRecursiveMutex m_readerLock;
    // reParseFile() asked for a parse the thread has not begun yet.
    std::atomic<bool> m_parseRequested{false};
    // Line steps of the current parse; blocks end on it.
    int m_steps = 0;
    // The line index of the line run last: a jump that finds no target is that line's fault.
    int m_lastLine = 0;
    // The stored lines, in order, that the file wrote as program numbers in colon form
    // (":1000"). The reader drops the colon, and the digits left would read as an ESSI code
    // (deciding the kind of the job) or as a macro value: such a line runs nothing.
    QVector<int> m_programNumberLines;
    bool isProgramNumberLine(int i) const;
    // Empties `jobLines` and what the reader noted of them.
    void clearLines();
    // The job lines the current parse has reached: the index after the furthest line read.
    int m_linesReached = 0;
    // The budget of the reader on the GUI thread whose block runs, null for other blocks.
    ReaderBudget *m_readerBudget = nullptr;
    // The N-number index of the job lines (the job's rendering of the parser's `fileIndex`,
    // kept in a vector: no allocation per line) and the running maximum of its N numbers, for
    // the jump search.
    QVector<ncfile_index_t> m_lineIndex;
    QVector<int> m_nPrefixMax;
};

// The main job while the operator screens exist; null otherwise.
extern ZelJob *KJob;
