// The plasma job written from the cutting sequence: its name from the added drawings or the
// clock, its folder with the fallbacks, its text, the write that replaces an old job whole or
// fails keeping what stands, the progress per entry and a write on a worker thread.
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/ksequencepart.h>
#include <cam/plasmajob.h>
#include <support/fakecorebase.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace
{

// HOME and the working directory in folders of a temporary one, both restored afterwards.
class JobFolders
{
public:
    // Members are initialised in the order of their declaration, so m_dir has to stand before home
    // and work, which are built from its path. The old HOME and working directory are read before
    // the body changes them.
    JobFolders()
        : m_home(qgetenv("HOME")), m_working(QDir::currentPath()),
          home(m_dir.path() + QStringLiteral("/home")), work(m_dir.path() + QStringLiteral("/work"))
    {
        QDir().mkpath(home);
        QDir().mkpath(work);
        qputenv("HOME", home.toLocal8Bit());
        // The folder has to exist by now, since changing into a missing directory fails. HOME and
        // the working directory belong to the whole process, not to this object.
        QDir::setCurrent(work);
    }
    ~JobFolders()
    {
        // The body runs before the members are destroyed, so the process has left the temporary
        // folder by the time m_dir removes it.
        QDir::setCurrent(m_working);
        qputenv("HOME", m_home);
    }
    JobFolders(const JobFolders &) = delete;
    JobFolders &operator=(const JobFolders &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    QString m_working;

public:
    // Both folders lie inside path(), so a listing of that folder shows "home" and "work" beside
    // whatever a job put there.
    const QString home;
    const QString work;
};

// The square of the plain program, (0, 0) (0, 100) (100, 100) (100, 0) and (0, 0) again, moved
// by (dx, dy), as the one cut path of a part on layer 0 without lead; its entry in `sequence`.
class SquareJob
{
public:
    // With more than one entry the same part is added to the sequence repeatedly, which gives
    // several entries with one geometry.
    explicit SquareJob(double dx = 0, double dy = 0, int entries = 1)
    {
        auto *path = new KContour(true);
        // The first vertex is repeated at the end to close the square: five vertices, four cuts.
        path->vertices = {{dx, dy, 0},
                          {dx, 100 + dy, 0},
                          {100 + dx, 100 + dy, 0},
                          {100 + dx, dy, 0},
                          {dx, dy, 0}};
        part.OutContours.append(path);
        for (int i = 0; i < entries; ++i)
            part.addToSequenceList(&sequence);
        parts << &part;
    }
    // The entries belong to this object. They are deleted while part, from which they were made,
    // still exists.
    ~SquareJob() { qDeleteAll(sequence); }
    // parts holds the address of the member part; a copy would point into the object it was copied
    // from.
    SquareJob(const SquareJob &) = delete;
    SquareJob &operator=(const SquareJob &) = delete;

    KImportPart part{1, QStringLiteral("0")};
    QList<KSequencePart *> sequence;
    QVector<KImportPart *> parts;
};

// Compared byte for byte. The layer comment ends in a bare line feed while the other lines end in
// CR LF, and the feed is written as a reference to parameter 7605, not as a number. The rapid move
// goes to the first vertex, and M71 and M74 enclose the four cuts.
const QByteArray SquareText = "G90 G91.1 G40 G17\r\nG21\r\n(Layer 0)\nG90G0 X0 Y0\r\nM71\r\n"
                              "G1 X0 Y100 F[#7605]\r\nG1 X100 Y100 F[#7605]\r\n"
                              "G1 X100 Y0 F[#7605]\r\nG1 X0 Y0 F[#7605]\r\nM74\r\n"
                              "M30(End Program)\r\n";
// The square's codes between the frame's lines.
const QByteArray SquareCodes = "(Layer 0)\nG90G0 X0 Y0\r\nM71\r\nG1 X0 Y100 F[#7605]\r\n"
                               "G1 X100 Y100 F[#7605]\r\nG1 X100 Y0 F[#7605]\r\n"
                               "G1 X0 Y0 F[#7605]\r\nM74\r\n";

// The file is opened without text mode, so its line ends arrive unchanged. A file that cannot be
// opened yields a text with its path, which shows up in the failed comparison and cannot pass for
// an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("no file ") + path.toUtf8();
    return file.readAll();
}

// A fixed time keeps the names made from the clock the same on every run. The 17 seconds do not
// appear in them.
QDateTime jobClock()
{
    return QDateTime(QDate(2024, 3, 15), QTime(9, 42, 17));
}

} // namespace

// Most slots build the same surroundings: a FakeCoreBase put in place by ScopedCoreObject,
// temporary folders from JobFolders and one square from SquareJob. PlasmaJob::write then takes the
// sequence through name, folder and text to the file, and the slot checks the returned path, the
// bytes on disk and the messages posted. The naming and folder rules are also tested alone through
// the static functions, which need no core object.
class TstPlasmaJob : public QObject
{
    Q_OBJECT

private slots:
    void jobNames_data();
    void jobNames();
    void folders_data();
    void folders();
    void squareJob_data();
    void squareJob();
    void frame_data();
    void frame();
    void noPartList();
    void oldJobReplaced();
    void failedWrite_data();
    void failedWrite();
    void progressPerEntry();
    void writtenOnWorker();
};

// The last drawing added gives the name, with each lower-case ".dxf" taken out wherever it stands.
// The number of the other drawings follows as "+" and at least two digits, and the clock steps in
// when no name is left.
void TstPlasmaJob::jobNames_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("name");
    QTest::newRow("one drawing") << QStringList{"bracket.dxf"} << "bracket";
    // Only lower case is matched, so "c.DXF" keeps its ending; two other drawings make "+02".
    QTest::newRow("three, the last in capitals")
        << QStringList{"a.dxf", "b.dxf", "c.DXF"} << "c.DXF+02";
    QTest::newRow("none") << QStringList{} << "Untitled-2024-0315-0942";
    QTest::newRow("named .dxf alone") << QStringList{".dxf"} << "Untitled-2024-0315-0942";
    // The last name is empty once ".dxf" is removed, so the clock gives the name. The earlier
    // drawing is not used instead, but it still counts as "+01".
    QTest::newRow(".dxf alone after another")
        << QStringList{"a.dxf", ".dxf"} << "Untitled-2024-0315-0942+01";
    QTest::newRow("every .dxf taken out") << QStringList{"x.dxf.dxf"} << "x";
    // Removal is not limited to the end: "a.dxfb.dxf" loses both pieces and leaves "ab".
    QTest::newRow("inside the name") << QStringList{"a.dxfb.dxf"} << "ab";
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("p%1.dxf").arg(i);
    // Twelve drawings are the last one, p11, and eleven others.
    QTest::newRow("twelve") << twelve << "p11+11";
}

void TstPlasmaJob::jobNames()
{
    QFETCH(QStringList, added);
    QFETCH(QString, name);
    QCOMPARE(PlasmaJob::jobName(added, jobClock()), name);
}

void TstPlasmaJob::folders_data()
{
    // HOME, TMP and WORK stand for the home folder, the temporary folder and the working
    // directory.
    QTest::addColumn<QString>("jobFolder");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("folder");
    // A job folder that is set wins over the list, and a leading "~" becomes the home folder.
    QTest::newRow("~/jobs, made") << "~/jobs" << QStringList{"/x"} << "HOME/jobs/";
    QTest::newRow("a slash appended") << "TMP/out" << QStringList{} << "TMP/out/";
    QTest::newRow("no second slash") << "TMP/out/" << QStringList{} << "TMP/out/";
    QTest::newRow("parents made") << "TMP/a/b/c" << QStringList{} << "TMP/a/b/c/";
    // With no job folder the first entry of the list is taken, and "~" is replaced there as well.
    QTest::newRow("empty: the list's first")
        << QString() << QStringList{"~/dnc", "/x"} << "HOME/dnc/";
    QTest::newRow("empty, no list: home") << QString() << QStringList{} << "HOME/";
    // The path comes back relative, so it holds only as long as the working directory stays the
    // same.
    QTest::newRow("relative: in the working directory")
        << QString() << QStringList{"dnc"} << "dnc/";
}

// folderPath does more than build a string: it creates the folder with its parents and returns it
// with one slash at the end.
void TstPlasmaJob::folders()
{
    QFETCH(QString, jobFolder);
    QFETCH(QStringList, list);
    QFETCH(QString, folder);
    JobFolders dirs;
    // The text is taken by value because replace changes it in place. The real paths are known
    // only once dirs exists, so the rows carry placeholders.
    const auto place = [&](QString text) {
        return text.replace(QStringLiteral("HOME"), dirs.home)
            .replace(QStringLiteral("TMP"), dirs.path());
    };
    const QString made = PlasmaJob::folderPath(place(jobFolder), list);
    QCOMPARE(made, place(folder));
    QVERIFY(QFileInfo(made).isDir());
    // The relative result is looked up once more by its full path, which proves that it was made
    // in the working directory.
    if (folder == QLatin1String("dnc/"))
        QVERIFY(QFileInfo(dirs.work + QStringLiteral("/dnc")).isDir());
}

void TstPlasmaJob::squareJob_data()
{
    QTest::addColumn<QPointF>("moved");
    QTest::newRow("at the origin") << QPointF(0, 0);
    QTest::newRow("moved by (10, 5)") << QPointF(10, 5);
}

void TstPlasmaJob::squareJob()
{
    // The square written as the job from its extents: the same text wherever it lies.
    QFETCH(QPointF, moved);
    FakeCoreBase core;
    // scope is declared after core, so it ends first and the core object outlives its use.
    ScopedCoreObject scope(&core);
    JobFolders dirs;
    SquareJob square(moved.x(), moved.y());
    PlasmaJob job;
    job.jobFolder = QStringLiteral("~/jobs");
    job.addedFiles = QStringList{QStringLiteral("bracket.dxf")};
    // The list starts with an entry so that the check below shows write emptying it, not merely
    // leaving it alone.
    QStringList lines{QStringLiteral("left over")};
    const QString path = job.write(square.sequence, &square.parts, &lines);
    QCOMPARE(path, dirs.home + QStringLiteral("/jobs/bracket.nc"));
    QCOMPARE(job.path, path);
    QCOMPARE(job.name, QStringLiteral("bracket"));
    // The lowest corner of the sequence is subtracted from each point: the square at (10, 5) has
    // its extents at (10, 5) and (110, 105) but is written from X0 Y0.
    QCOMPARE(job.sequenceMin, moved);
    QCOMPARE(job.sequenceMax, moved + QPointF(100, 100));
    QCOMPARE(fileBytes(path), SquareText);
    QVERIFY(lines.isEmpty());
    // Given the same lowest corner, programText returns exactly what write put into the file.
    QCOMPARE(PlasmaJob::programText(square.sequence, moved, {}, {}, &square.parts), SquareText);
}

// before is what stands between the first line and the codes, after what stands between the codes
// and the end line.
void TstPlasmaJob::frame_data()
{
    QTest::addColumn<int>("inch");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // The unit changes only G21 to G20. The coordinates are not converted, since each row expects
    // the same SquareCodes.
    QTest::newRow("inch") << 1 << QString() << QString() << QByteArray("G20\r\n") << QByteArray();
    // The header is split at the semicolons and each piece becomes a line of its own; the empty
    // piece between the two semicolons leaves no blank line.
    QTest::newRow("header, an empty piece dropped")
        << 0 << "M65;;G4 P1" << QString() << QByteArray("G21\r\nM65\r\nG4 P1\r\n") << QByteArray();
    // The semicolon at the end adds no empty line either.
    QTest::newRow("footer") << 0 << QString() << "M66;G4 P2;" << QByteArray("G21\r\n")
                            << QByteArray("M66\r\nG4 P2\r\n");
    // The file is written as Latin-1: é becomes the single byte E9, while Ω and the arrow have no
    // place there and become question marks.
    QTest::newRow("outside Latin-1") << 0 << QStringLiteral("(Ω1 é)") << QStringLiteral("(→)")
                                     << QByteArray("G21\r\n(?1 \xe9)\r\n") << QByteArray("(?)\r\n");
}

void TstPlasmaJob::frame()
{
    QFETCH(int, inch);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    FakeCoreBase core;
    core.inch = inch;
    ScopedCoreObject scope(&core);
    JobFolders dirs;
    SquareJob square;
    PlasmaJob job;
    job.jobFolder = dirs.path();
    job.header = header;
    job.footer = footer;
    // No drawings are added, so the name comes from this clock.
    job.clock = jobClock();
    const QString path = job.write(square.sequence, &square.parts);
    QCOMPARE(path, dirs.path() + QStringLiteral("/Untitled-2024-0315-0942.nc"));
    QCOMPARE(fileBytes(path), QByteArray("G90 G91.1 G40 G17\r\n") + before + SquareCodes + after +
                                  QByteArray("M30(End Program)\r\n"));
}

// Without a part list write gives up before it does anything: the result is an empty path, the
// name stays, no folder is made and no progress is reported.
void TstPlasmaJob::noPartList()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    JobFolders dirs;
    SquareJob square;
    PlasmaJob job;
    job.jobFolder = dirs.path() + QStringLiteral("/jobs");
    job.addedFiles = QStringList{QStringLiteral("bracket.dxf")};
    // A value set beforehand shows that the name is left alone, not just empty.
    job.name = QStringLiteral("before");
    int calls = 0;
    job.progress = [&calls](int, int) { ++calls; };
    QCOMPARE(job.write(square.sequence, nullptr), QString());
    QCOMPARE(job.name, QStringLiteral("before"));
    QVERIFY(!QFileInfo::exists(job.jobFolder));
    QCOMPARE(calls, 0);
}

void TstPlasmaJob::oldJobReplaced()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    JobFolders dirs;
    const QString old = dirs.path() + QStringLiteral("/bracket.nc");
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The old file is longer than the new job, so writing over it without cutting it off would
        // leave a tail of x. The block closes the file before the job is written.
        file.write(QByteArray(4096, 'x'));
    }
    SquareJob square;
    PlasmaJob job;
    job.jobFolder = dirs.path();
    job.addedFiles = QStringList{QStringLiteral("bracket.dxf")};
    MessageCollector messages;
    QCOMPARE(job.write(square.sequence, &square.parts), old);
    QCOMPARE(fileBytes(old), SquareText);
    QVERIFY(messages.texts().isEmpty());
}

void TstPlasmaJob::failedWrite_data()
{
    QTest::addColumn<bool>("folderUnderFile");
    // Neither obstacle depends on permissions, so both also stop a user who may write everywhere.
    QTest::newRow("a directory in place of the file") << false;
    QTest::newRow("the folder under a regular file") << true;
}

void TstPlasmaJob::failedWrite()
{
    // The write fails: what stood at the place stays, the path is empty and the operator reads
    // why.
    QFETCH(bool, folderUnderFile);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    JobFolders dirs;
    PlasmaJob job;
    job.addedFiles = QStringList{QStringLiteral("bracket.dxf")};
    // This file is the obstacle in one case and a bystander in the other; its content must survive
    // both.
    const QString plain = dirs.path() + QStringLiteral("/plain");
    {
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    QString target;
    if (folderUnderFile) {
        job.jobFolder = plain + QStringLiteral("/jobs");
        target = plain + QStringLiteral("/jobs/bracket.nc");
    } else {
        job.jobFolder = dirs.path();
        target = dirs.path() + QStringLiteral("/bracket.nc");
        // The folder inside makes the directory non-empty, so losing it or having it replaced
        // would be noticed.
        QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
    }
    SquareJob square;
    // Collecting starts just before the write, after the setup is finished.
    MessageCollector messages;
    QCOMPARE(job.write(square.sequence, &square.parts), QString());
    QCOMPARE(job.path, QString());
    QCOMPARE(fileBytes(plain), QByteArray("keep"));
    if (!folderUnderFile) {
        QVERIFY(QFileInfo(target).isDir());
        QVERIFY(QFileInfo(target + QStringLiteral("/inside")).isDir());
    }
    const QList<MessageCollector::Message> posted = messages.messages();
    QCOMPARE(posted.size(), 1);
    QVERIFY2(posted.first().text.startsWith(
                 QStringLiteral("The file %1 cannot be written: ").arg(target)),
             qPrintable(posted.first().text));
    // The reason after the colon is not compared, only that there is one.
    QVERIFY(posted.first().text.size() >
            QStringLiteral("The file %1 cannot be written: ").arg(target).size());
    QCOMPARE(posted.first().level, 1);
    // Nothing else appeared beside the old state.
    QCOMPARE(QDir(dirs.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             folderUnderFile ? QStringList({"home", "plain", "work"})
                             : QStringList({"bracket.nc", "home", "plain", "work"}));
}

void TstPlasmaJob::progressPerEntry()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    JobFolders dirs;
    SquareJob square(0, 0, 3);
    QList<QPair<int, int>> calls;
    PlasmaJob job;
    job.jobFolder = dirs.path();
    job.progress = [&calls](int written, int count) { calls.append({written, count}); };
    QVERIFY(!job.write(square.sequence, &square.parts).isEmpty());
    // The callback comes after each entry, counting from 1 up to the total; there is no call with
    // 0. Three entries of the same part count as three.
    QCOMPARE(calls, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

void TstPlasmaJob::writtenOnWorker()
{
    // The job written on a thread of its own, as the CAM page's accept runs it: the same file,
    // its progress reported there.
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    JobFolders dirs;
    SquareJob square;
    PlasmaJob job;
    job.jobFolder = dirs.path();
    job.addedFiles = QStringList{QStringLiteral("bracket.dxf")};
    QThread *reported = nullptr;
    // The callback runs on the thread that called write, so one that touches widgets has to pass
    // its values on to the main thread.
    job.progress = [&reported](int, int) { reported = QThread::currentThread(); };
    QString path;
    // The lambda captures by reference, so job, square and path must outlive the thread's run.
    std::unique_ptr<QThread> worker(
        QThread::create([&] { path = job.write(square.sequence, &square.parts); }));
    worker->start();
    // path and reported are plain variables written by the worker; they may be read only after
    // wait has returned true.
    QVERIFY(worker->wait(30000));
    QCOMPARE(path, dirs.path() + QStringLiteral("/bracket.nc"));
    QCOMPARE(fileBytes(path), SquareText);
    // The pointers can still be compared because worker keeps the finished thread object alive.
    QCOMPARE(reported, worker.get());
}

ZEL_TEST(TstPlasmaJob)

#include "tst_plasmajob.moc"
