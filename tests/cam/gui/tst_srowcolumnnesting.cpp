// The row and column nesting panel on a real core object and the machine tests' fixture
// profile, its settings in the item "row-n-column-nesting", the jobs in a temporary folder: the
// layout from the work screen's item, the stored settings, the grid it writes beside the source,
// the grid loaded as the job, the size limits, the auto refresh and the show after a hide.
#include "../../machine/moveends.h"
#include "../../machine/scopedjob.h"
#include "sawrig.h"

#include <cam/gui/srowcolumnnesting.h>
#include <core/kxmlitem.h>
#include <machine/zelguineighbours.h>
#include <nc/zeljob.h>
#include <screen/k2display.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/messagelabel.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace
{

// Loads recorded as the saw panel's core records them, then made by the core object itself.
class NestingCore : public SawCore
{
public:
    // The load is recorded before it is tried, so one that the core object refuses still shows in
    // `loads`. The second call names ZelCNC to get past the recording override and do the real
    // load.
    void loadJobFile(const QString &name, bool fromMachinePosition, bool convert,
                     bool keepPhantom) override
    {
        SawCore::loadJobFile(name, fromMachinePosition, convert, keepPhantom);
        ZelCNC::loadJobFile(name, fromMachinePosition, convert, keepPhantom);
    }
};

class NestingViews : public QuietViews
{
public:
    // Other commands are dropped, so `calls` shows whether the panel went back to the work screen
    // and nothing else.
    void viewCommand(ZelViewCommand command) override
    {
        if (command == ZelViewCommand::ShowWork)
            calls << QStringLiteral("showWork");
    }
    QStringList calls;
};

// A 100 x 50 rectangle, with the nesting marker that no copy keeps.
const QByteArray RectangleJob = "G90\nG10 L80 P5526\nG0 X0 Y0\nG1 X100 Y0 F1000\nG1 X100 Y50\n"
                        "G1 X0 Y50\nG1 X0 Y0\nM30\n";

// The distances are fixed at 10 and 5. With the 100 x 50 rectangle the copies therefore stand 110
// apart in X and 55 apart in Y.
QByteArray nestingItem(const char *columns, const char *rows, const char *refresh = "no")
{
    return QByteArray("<value name=\"row-n-column-nesting\" ncolumns=\"") + columns +
           "\" nrows=\"" + rows + "\" distance-x=\"10\" distance-y=\"5\" auto-refresh=\"" +
           refresh + "\">1</value>\n";
}

// A core object on the fixture profile with the nesting settings `items`, the recording
// screens installed, and the main job.
struct NestingRig {
    explicit NestingRig(const QByteArray &items = nestingItem("3", "2"))
    {
        QByteArray vars = ProfileRig::variables("main");
        // Inserted before the last closing tag, which puts the settings inside the root element.
        vars.insert(vars.lastIndexOf("</"), items);
        // The file has to be on the disk before loadXMLs() reads it.
        writeTestFile(profile.path("cnc-variables.xml"), vars);
        core.reset(new NestingCore);
        core->loadXMLs();
        // The panel reaches dialogs and views through these global pointers. The ones installed
        // before are kept so the destructor can put them back.
        previous = setZelGuiNeighbours({nullptr, &dialogs, &views, nullptr});
    }
    ~NestingRig()
    {
        // The two contents are static and outlive the rig: a box left open by one test would be
        // found by nestingBoxText() in the next.
        for (KMessageBoxContent *content : {&KMessageBox::Content_Ok, &KMessageBox::Content_CancelOk}) {
            if (content->currentBox && !content->currentBox->isHidden())
                content->currentBox->accept();
        }
        // Put back while `dialogs` and `views` still exist, so the global pointers do not outlast
        // what they point to.
        setZelGuiNeighbours(previous);
        // Destroyed here by hand, before any other member goes, so the core object ends with its
        // profile, job and screens intact.
        core.reset();
    }
    // The global neighbours point into this object, so a copy or a move would leave them on the
    // wrong one.
    NestingRig(const NestingRig &) = delete;
    NestingRig &operator=(const NestingRig &) = delete;

    QString path(const QString &name) const { return folder.filePath(name); }
    // An empty name stands for a failed write, which load() passes on and the tests check.
    QString write(const QString &name, const QByteArray &text) const
    {
        return writeTestFile(path(name), text) ? path(name) : QString();
    }
    // `text` as the file `name`, loaded as the current job and read to its end.
    QString load(const QString &name, const QByteArray &text)
    {
        const QString file = write(name, text);
        if (file.isEmpty())
            return QString();
        // Called as ZelCNC's own method, so this load is not recorded and `loads` starts empty for
        // the panel under test.
        core->ZelCNC::loadJobFile(file, false, false, false);
        // Reading the job goes on in the event loop; a missing job, or one not ready within 10
        // seconds, gives an empty name.
        return KJob && QTest::qWaitFor([] { return KJob->jReady(); }, 10000) ? file : QString();
    }

    ProfileRig profile;
    ScopedJob job;
    QTemporaryDir folder;
    std::unique_ptr<NestingCore> core;
    QuietDialogs dialogs;
    NestingViews views;
    ZelGuiNeighbours previous;
};

// The work screen's item for the panel, with `changes` ("name=value") applied.
std::unique_ptr<KXmlItem> layoutItem(const QStringList &changes = {})
{
    auto item = std::make_unique<KXmlItem>(KXmlItem::cfg_none);
    SRowColumnNesting::setDefaultLayout(item.get());
    // The value is everything after the first '=', so it may contain further ones. The changes
    // replace default entries and have to be set before parseAttributes() runs.
    for (const QString &change : changes)
        item->setAttribute(change.section('=', 0, 0), change.section('=', 1));
    item->parseAttributes();
    return item;
}

// The grid has been built and shown in the result view.
bool gridShown(const SRowColumnNesting &panel)
{
    // The result view carries this name once a grid is in it and an empty name once it is cleared,
    // so the name tells the two states apart.
    return QTest::qWaitFor(
        [&] {
            return panel.resultView->shownProgramName() == QLatin1String("imported-prglist");
        },
        5000);
}

// Each origin gives the rectangle's five move ends shifted by it, with three decimals. The origin
// (110, 55) starts with "110.000 55.000" and "210.000 55.000".
QStringList gridEnds(std::initializer_list<std::pair<double, double>> origins)
{
    QStringList out;
    for (const auto &o : origins) {
        for (const auto &p : {std::make_pair(0.0, 0.0), std::make_pair(100.0, 0.0),
                              std::make_pair(100.0, 50.0), std::make_pair(0.0, 50.0),
                              std::make_pair(0.0, 0.0)})
            out << QStringLiteral("%1 %2")
                       .arg(o.first + p.first, 0, 'f', 3)
                       .arg(o.second + p.second, 0, 'f', 3);
    }
    return out;
}

// Three columns and two rows in the order they are written: X runs first, in steps of 100 + 10,
// then Y moves on by 50 + 5.
const std::initializer_list<std::pair<double, double>> SixCopies = {
    {0, 0}, {110, 0}, {220, 0}, {0, 55}, {110, 55}, {220, 55}};

// Gives an empty text when no box is open, so a test can also check that no message appeared.
QString nestingBoxText(KMessageBoxContent &content)
{
    return content.currentBox && !content.currentBox->isHidden() && content.label
               ? content.label->text()
               : QString();
}

// "<missing>" keeps an absent file apart from an empty one, which the "no rows" case expects.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// In each test the rig and the item are declared before the panel that gets a plain pointer to the
// item, so both outlive it.
class TstSRowColumnNesting : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void shortFields();
    void saveData();
    void grid();
    void generate();
    void generateRefusals_data();
    void generateRefusals();
    void noSourceRecords();
    void limits_data();
    void limits();
    void autoRefresh();
    void showAfterHide();
    void keys();
};

void TstSRowColumnNesting::layout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("1366 x 768") << 1366 << 768;
    // Half the reference size in both directions, where odd values must be rounded: the refresh
    // box, 25 wide, becomes qRound(12.5) = 13.
    QTest::newRow("683 x 384") << 683 << 384;
}

// The fifteen widgets at the default item's rectangles, scaled by the panel's size.
void TstSRowColumnNesting::layout()
{
    QFETCH(int, width);
    QFETCH(int, height);
    NestingRig rig;
    auto item = layoutItem();
    SRowColumnNesting panel(QString(), nullptr, item.get());
    panel.resize(width, height);
    panel.showFlex();
    const double sx = width / 1366.0;
    const double sy = height / 768.0;
    // Position and size are rounded separately, so a scaled right edge can differ by one from the
    // rounded edge itself.
    const auto scaled = [&](int x, int y, int w, int h) {
        return QRect(qRound(x * sx), qRound(y * sy), qRound(w * sx), qRound(h * sy));
    };
    const QList<std::pair<QWidget *, QRect>> expected = {
        {panel.sourceView, scaled(50, 50, 300, 300)},
        {panel.resultView, scaled(400, 50, 900, 600)},
        {panel.distanceXLabel, scaled(50, 360, 200, 40)},
        {panel.distanceXDisplay, scaled(260, 360, 100, 40)},
        {panel.distanceYLabel, scaled(50, 410, 200, 40)},
        {panel.distanceYDisplay, scaled(260, 410, 100, 40)},
        {panel.columnsLabel, scaled(50, 460, 200, 40)},
        {panel.columnsDisplay, scaled(260, 460, 100, 40)},
        {panel.rowsLabel, scaled(50, 510, 200, 40)},
        {panel.rowsDisplay, scaled(260, 510, 100, 40)},
        {panel.refreshLabel, scaled(50, 560, 200, 40)},
        {panel.refreshBox, scaled(260, 560, 25, 40)},
        {panel.reloadButton, scaled(150, 660, 60, 60)},
        {panel.closeButton, scaled(250, 660, 60, 60)},
        {panel.generateButton, scaled(350, 660, 60, 60)},
    };
    for (int i = 0; i < expected.size(); ++i) {
        // Checked before the geometry is read, with the index in the message to show which widget
        // is missing.
        QVERIFY2(expected.at(i).first, qPrintable(QString::number(i)));
        QCOMPARE(expected.at(i).first->geometry(), expected.at(i).second);
    }
    QCOMPARE(panel.sourceView->name, QStringLiteral("ncrowcolumn0"));
    QCOMPARE(panel.resultView->name, QStringLiteral("ncrowcolumn1"));
    QVERIFY(panel.sourceView->isPreviewMode() && panel.resultView->isPreviewMode());
    QCOMPARE(panel.distanceXLabel->text(), QStringLiteral("Columns Distance (X), [mm]"));
    QCOMPARE(panel.rowsLabel->text(), QStringLiteral("Rows (Y)"));
    QCOMPARE(panel.distanceXLabel->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

// A field of four parts leaves a view or a button out, and a label or a display unplaced
// (such a display edits nothing); a label's first field longer than two characters is its
// text; "chain-list" becomes the chain list.
void TstSRowColumnNesting::shortFields()
{
    NestingRig rig;
    // The first four entries have lost their height and so count four parts. "labelNumY" keeps all
    // five and is placed, with its first part as its text.
    auto item = layoutItem({"view0=yes;50;50;300", "button-generate=lib-run;350;660;60",
                            "labelNumX=-;50;460;200", "numX=-;260;460;100",
                            "labelNumY=Copies in Y;50;510;200;40", "chain-list=one;two"});
    SRowColumnNesting panel(QString(), nullptr, item.get());
    QVERIFY(!panel.sourceView);
    QVERIFY(!panel.generateButton);
    QVERIFY(panel.resultView && panel.reloadButton && panel.closeButton);
    int x, y, w, h;
    QVERIFY(panel.columnsLabel && panel.columnsDisplay);
    // The label and the display exist, but without a stored rectangle getFlexData() gives false
    // for them.
    QVERIFY(!panel.getFlexData(panel.columnsLabel, x, y, w, h));
    QVERIFY(!panel.getFlexData(panel.columnsDisplay, x, y, w, h));
    QVERIFY(panel.getFlexData(panel.rowsDisplay, x, y, w, h));
    // "-" is too short to be a text, so the default one stays.
    QCOMPARE(panel.columnsLabel->text(), QStringLiteral("Columns (X)"));
    QCOMPARE(panel.rowsLabel->text(), QStringLiteral("Copies in Y"));
    QCOMPARE(panel.chainList, QStringList({"one", "two"}));
    panel.init();
    panel.columnsDisplay->qwertyAccepted(QStringLiteral("7"));
    panel.rowsDisplay->qwertyAccepted(QStringLiteral("")); // placed: clears the grid view
    // The 7 entered in the unplaced display has not reached the core object, which still has the 3
    // from the settings.
    QCOMPARE(rig.core->row_col_columns, 3);
}

void TstSRowColumnNesting::saveData()
{
    NestingRig rig;
    auto item = layoutItem();
    SRowColumnNesting panel(QString(), nullptr, item.get());
    // Fills the fields from the stored settings; without it the edits below would not start from
    // known values.
    panel.init();
    QCOMPARE(panel.columnsDisplay->text(), QStringLiteral("3"));
    QCOMPARE(panel.distanceXDisplay->text(), QStringLiteral("10"));
    QVERIFY(!panel.refreshBox->isChecked());
    // Above the limit: the core object takes 100, while the item keeps the 150 as typed.
    panel.columnsDisplay->qwertyAccepted(QStringLiteral("150"));
    // "x2" is not a number. The core object's count becomes 0, but the item keeps its former "2",
    // so the bad text is not stored. "abc" for the X distance goes the same way: 0 in the core
    // object, "10" in the item.
    panel.rowsDisplay->qwertyAccepted(QStringLiteral("x2"));
    panel.distanceXDisplay->qwertyAccepted(QStringLiteral("abc"));
    panel.distanceYDisplay->qwertyAccepted(QStringLiteral("2.5"));
    panel.refreshBox->setChecked(true);
    panel.saveData();
    KXmlItem *settings = rig.core->getItem(QStringLiteral("row-n-column-nesting"));
    QVERIFY(settings);
    QCOMPARE(settings->attribute("ncolumns"), QStringLiteral("150"));
    QCOMPARE(rig.core->row_col_columns, 100);
    QCOMPARE(rig.core->row_col_rows, 0);
    QCOMPARE(settings->attribute("nrows"), QStringLiteral("2"));
    QCOMPARE(rig.core->row_col_distance_x, 0.0f);
    QCOMPARE(settings->attribute("distance-x"), QStringLiteral("10"));
    QCOMPARE(rig.core->row_col_distance_y, 2.5f);
    QCOMPARE(settings->attribute("distance-y"), QStringLiteral("2.5"));
    QCOMPARE(settings->attribute("auto-refresh"), QStringLiteral("yes"));
    QCOMPARE(rig.core->row_col_auto_refresh, 1);
    // The main document goes to the disk.
    const QString stored = rig.profile.path("cnc-variables.xml");
    // The document is written some time after saveData() returns, so the content is waited for.
    QTRY_VERIFY_WITH_TIMEOUT(bytesOf(stored).contains("ncolumns=\"150\""), 10000);
    panel.refreshBox->setChecked(false);
    panel.saveData();
    QCOMPARE(settings->attribute("auto-refresh"), QStringLiteral("no"));
    QCOMPARE(rig.core->row_col_auto_refresh, 0);
}

// Six copies row by row, the program end in the last only, no nesting marker; the grid opened
// again is built from its source into the same file.
void TstSRowColumnNesting::grid()
{
    NestingRig rig;
    // Written but not loaded: the panel reads the source by its name and needs no current job for
    // the grid.
    const QString source = rig.write(QStringLiteral("part.nc"), RectangleJob);
    auto item = layoutItem();
    SRowColumnNesting panel(source, nullptr, item.get());
    QCOMPARE(panel.fileName, source);
    panel.openFile(source);
    QVERIFY(gridShown(panel));
    const QString result = source + QStringLiteral(".row-column.nc");
    QCOMPARE(parsedMoveEnds(result, 3), gridEnds(SixCopies));
    const QByteArray text = bytesOf(result);
    // One line ends the program, after the last copy.
    const QList<QByteArray> lines = text.trimmed().split('\n');
    // The source ends in M30, so copying it six times unchanged would give six of these lines, and
    // the machine would stop after the first copy.
    QCOMPARE(std::count_if(lines.begin(), lines.end(),
                           [](const QByteArray &line) { return line.contains("M30"); }),
             1);
    QVERIFY(lines.last().startsWith("M30"));
    QVERIFY(!text.contains("G10 L80 P5526"));
    QVERIFY(text.contains("\r\n"));
    QVERIFY(panel.sourceView->shownRecords() && !panel.sourceView->shownRecords()->isEmpty());

    // Removed so that finding the file again proves that it was rebuilt.
    QVERIFY(QFile::remove(result));
    panel.openFile(result);
    // The panel cuts the grid's ending off the name and goes back to the source. Nesting the grid
    // itself would multiply the copies and add the ending twice.
    QCOMPARE(panel.fileName, source);
    QTRY_VERIFY(QFileInfo::exists(result));
    QCOMPARE(bytesOf(result), text);
    QVERIFY(!QFileInfo::exists(result + QStringLiteral(".row-column.nc")));
}

void TstSRowColumnNesting::generate()
{
    NestingRig rig;
    const QString source = rig.load(QStringLiteral("part.nc"), RectangleJob);
    QVERIFY(!source.isEmpty());
    auto item = layoutItem();
    SRowColumnNesting panel(source, nullptr, item.get());
    // Counts the signal that has to come once when the grid is taken over as the job.
    QSignalSpy accepted(&panel, &SRowColumnNesting::acceptedFirst);
    panel.show();
    // The grid must be complete before the click, since it is the file that gets loaded.
    QVERIFY(gridShown(panel));
    const QString result = source + QStringLiteral(".row-column.nc");
    QTest::mouseClick(panel.generateButton, Qt::LeftButton);
    QCOMPARE(rig.core->loads, QStringList{result + QStringLiteral(" 1 0 0")});
    QCOMPARE(rig.views.calls, QStringList{"showWork"});
    QVERIFY(panel.isHidden());
    QCOMPARE(accepted.count(), 1);
    // `loads` only shows that the load was asked for; this waits until the core object has the
    // grid as its job.
    QTRY_COMPARE(rig.core->filenameOperate(), result);
    QCOMPARE(parsedMoveEnds(result, 3), gridEnds(SixCopies));
}

void TstSRowColumnNesting::generateRefusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("one record") << "one record";
    QTest::newRow("no rows") << "no rows";
    QTest::newRow("running") << "running";
    QTest::newRow("write fails") << "write fails";
}

// Nothing loaded but by the core object's own refusal of a running job, which keeps its job.
void TstSRowColumnNesting::generateRefusals()
{
    QFETCH(QString, kind);
    // A 1 x 1 grid of a one-move program leaves a single record, and 0 rows leave none. The other
    // two kinds use a good grid and fail for another reason.
    NestingRig rig(kind == "one record" ? nestingItem("1", "1")
                   : kind == "no rows"  ? nestingItem("3", "0")
                                        : nestingItem("3", "2"));
    const QString source =
        rig.load(QStringLiteral("part.nc"), kind == "one record" ? "G0 X5 Y5\n" : RectangleJob);
    QVERIFY(!source.isEmpty());
    const QString result = source + QStringLiteral(".row-column.nc");
    // A directory in the grid's place makes writing the file fail.
    if (kind == "write fails")
        QVERIFY(QDir().mkpath(result));
    auto item = layoutItem();
    SRowColumnNesting panel(source, nullptr, item.get());
    QSignalSpy accepted(&panel, &SRowColumnNesting::acceptedFirst);
    panel.openFile(source);
    QTRY_VERIFY(panel.job()->jReady());
    // When the write fails the view need not show the grid, so that kind is let through here.
    QTRY_VERIFY(panel.resultView->shownProgramName() == QLatin1String("imported-prglist") ||
                kind == "write fails");
    if (kind == "one record")
        QCOMPARE(panel.job()->processed()->size(), 1);
    if (kind == "no rows") {
        QVERIFY(panel.job()->processed()->isEmpty());
        // The file is there but empty, which is why bytesOf() must not give "<missing>".
        QCOMPARE(bytesOf(result), QByteArray());
    }
    if (kind == "running")
        rig.core->setWorkStatus(1);
    panel.generateNesting();
    // Set back before the checks, so a failing one does not end the test with a job still marked
    // as running.
    rig.core->setWorkStatus(0);
    // Whatever the reason for the refusal, the job that was loaded before stays the current one.
    QCOMPARE(rig.core->filenameOperate(), source);
    if (kind == "running") {
        // The grid is written; the core object refuses the load.
        QCOMPARE(rig.core->loads, QStringList{result + QStringLiteral(" 1 0 0")});
        QCOMPARE(parsedMoveEnds(result, 3), gridEnds(SixCopies));
        return;
    }
    QVERIFY(rig.core->loads.isEmpty());
    QVERIFY(rig.views.calls.isEmpty());
    QCOMPARE(accepted.count(), 0);
    if (kind == "write fails")
        QVERIFY(QFileInfo(result).isDir());
}

// A source without records: the grid of the source before is neither shown nor written under
// the new name, nor loaded.
void TstSRowColumnNesting::noSourceRecords()
{
    NestingRig rig;
    const QString part = rig.write(QStringLiteral("part.nc"), RectangleJob);
    const QString empty = rig.write(QStringLiteral("empty.nc"), "");
    const QString broken = rig.write(QStringLiteral("broken.nc"), "G1 X(\n");
    auto item = layoutItem();
    SRowColumnNesting panel(part, nullptr, item.get());
    // A good grid first, so there is an old result that could wrongly remain.
    panel.openFile(part);
    QVERIFY(gridShown(panel));
    for (const QString &file : {empty, broken}) {
        // Cleared for each file, so a message is charged to the source that caused it.
        rig.profile.messages.clear();
        panel.openFile(file);
        QTRY_VERIFY(panel.job()->jReady());
        // An empty name means that the rectangle's grid has left the view.
        QTRY_VERIFY(panel.resultView->shownProgramName().isEmpty());
        QVERIFY(panel.job()->processed()->isEmpty());
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".row-column.nc")));
        panel.generateNesting();
        QVERIFY(rig.core->loads.isEmpty());
        // The panel's job is silent.
        QVERIFY(rig.profile.messages.texts().isEmpty());
    }
}

void TstSRowColumnNesting::limits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    // A current job may have 2 x 1024 x 1024 = 2,097,152 bytes and an opened file 1,000,000. Both
    // limits are tested at the last size accepted and one byte above it.
    QTest::newRow("current job 2,097,153") << "current" << 2097153;
    QTest::newRow("current job 2,097,152") << "current" << 2097152;
    QTest::newRow("opened 1,000,001") << "open" << 1000001;
    QTest::newRow("opened 1,000,000") << "open" << 1000000;
    // Size 0 means that no file is written at all, so the name leads nowhere.
    QTest::newRow("current job missing") << "current missing" << 0;
    QTest::newRow("opened missing") << "open missing" << 0;
}

void TstSRowColumnNesting::limits()
{
    QFETCH(QString, kind);
    QFETCH(int, size);
    NestingRig rig;
    QString file = rig.path(QStringLiteral("missing.nc"));
    if (size > 0) {
        QByteArray text = RectangleJob;
        // Filled up with one long program comment. The brackets and the line end take three bytes,
        // so size - length - 3 letters give exactly `size`.
        text += "(" + QByteArray(size - text.size() - 3, 'x') + ")\n";
        QCOMPARE(text.size(), size);
        file = rig.write(QStringLiteral("big.nc"), text);
    }
    auto item = layoutItem();
    SRowColumnNesting panel(QString(), nullptr, item.get());
    if (kind.startsWith("current")) {
        // load() takes the name from the core object, so it is set there without loading anything;
        // openFile() gets it as an argument.
        rig.core->setFilenameOperate(file);
        panel.load();
    } else {
        panel.openFile(file);
    }
    const bool refused = size == 0 || size == 2097153 || size == 1000001;
    if (!refused) {
        // At the limit no box appears and the panel's job takes the file.
        QCOMPARE(nestingBoxText(KMessageBox::Content_Ok), QString());
        QTRY_COMPARE(panel.job()->fileName, file);
        return;
    }
    // A refused file never becomes the panel's job.
    QVERIFY(panel.job()->fileName.isEmpty());
    if (size == 0) {
        // A missing file is reported in the box with Cancel and OK, one that is too big in the box
        // with OK alone.
        QCOMPARE(nestingBoxText(KMessageBox::Content_CancelOk),
                 "Job file \"" + file + "\" does not exist");
    } else if (kind == "current") {
        QCOMPARE(nestingBoxText(KMessageBox::Content_Ok),
                 "\"" + file + "\":Job File is too big for Nesting (2Mbytes limit)");
    } else {
        QVERIFY(nestingBoxText(KMessageBox::Content_Ok).contains("\"" + file + "\""));
    }
}

// On: an edit saves and rebuilds. Off: an edit clears the grid view until "button-reload";
// "button-generate" takes the stored settings, not the typed ones.
void TstSRowColumnNesting::autoRefresh()
{
    NestingRig rig(nestingItem("3", "2", "yes"));
    const QString source = rig.load(QStringLiteral("part.nc"), RectangleJob);
    auto item = layoutItem();
    SRowColumnNesting panel(source, nullptr, item.get());
    panel.show();
    QVERIFY(panel.refreshBox->isChecked());
    QVERIFY(gridShown(panel));
    const QString result = source + QStringLiteral(".row-column.nc");
    panel.columnsDisplay->qwertyAccepted(QStringLiteral("1"));
    // With the refresh on, the edit has saved and rebuilt before it returns, so nothing is waited
    // for. One column and two rows leave the copies at (0, 0) and (0, 55).
    QCOMPARE(rig.core->row_col_columns, 1);
    QCOMPARE(parsedMoveEnds(result, 3), gridEnds({{0, 0}, {0, 55}}));

    panel.refreshBox->setChecked(false);
    panel.columnsDisplay->qwertyAccepted(QStringLiteral("3"));
    // The cleared view shows that the typed 3 is not applied yet; the core object and the file
    // still have the one column.
    QCOMPARE(panel.resultView->shownProgramName(), QString());
    QCOMPARE(rig.core->row_col_columns, 1);
    QCOMPARE(parsedMoveEnds(result, 3), gridEnds({{0, 0}, {0, 55}}));
    // The reload stores the typed values first and then builds from them, so both the count and
    // the file change.
    QTest::mouseClick(panel.reloadButton, Qt::LeftButton);
    QCOMPARE(rig.core->row_col_columns, 3);
    QCOMPARE(panel.resultView->shownProgramName(), QStringLiteral("imported-prglist"));
    QCOMPARE(parsedMoveEnds(result, 3), gridEnds(SixCopies));

    // The 1 is typed but not stored. The generated file still has the two stored rows, hence six
    // copies.
    panel.rowsDisplay->qwertyAccepted(QStringLiteral("1"));
    QTest::mouseClick(panel.generateButton, Qt::LeftButton);
    QCOMPARE(rig.core->loads, QStringList{result + QStringLiteral(" 1 0 0")});
    QCOMPARE(parsedMoveEnds(result, 3), gridEnds(SixCopies));
}

void TstSRowColumnNesting::showAfterHide()
{
    NestingRig rig;
    const QString first = rig.load(QStringLiteral("part.nc"), RectangleJob);
    auto item = layoutItem();
    SRowColumnNesting panel(first, nullptr, item.get());
    panel.show();
    QVERIFY(gridShown(panel));
    QTest::mouseClick(panel.closeButton, Qt::LeftButton);
    QVERIFY(panel.isHidden());
    // Closing forgets the file, and that is what makes the next show ask the core object for its
    // current job.
    QVERIFY(panel.fileName.isEmpty());
    const QString second = rig.load(QStringLiteral("second.nc"), RectangleJob);
    panel.show();
    QCOMPARE(panel.fileName, second);
    // The grid is built after the show returns, so the file is waited for before it is parsed.
    QTRY_VERIFY(QFileInfo::exists(second + QStringLiteral(".row-column.nc")));
    QCOMPARE(parsedMoveEnds(second + QStringLiteral(".row-column.nc"), 3), gridEnds(SixCopies));
}

void TstSRowColumnNesting::keys()
{
    NestingRig rig;
    auto item = layoutItem();
    QWidget window;
    auto *panel = new SRowColumnNesting(QString(), &window, item.get());
    window.show();
    QKeyEvent shown(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // A new key event counts as accepted. It is ignored first, so that finding it accepted proves
    // the panel took it.
    shown.ignore();
    QCoreApplication::sendEvent(panel, &shown);
    QVERIFY(shown.isAccepted());
    panel->hide();
    // This one stays accepted as created, so the hidden panel has to turn it down for the check to
    // hold.
    QKeyEvent hidden(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(panel, &hidden);
    QVERIFY(!hidden.isAccepted());
    // The panel must be able to take the focus, by click as well as by Tab, or no keys would reach
    // it.
    QCOMPARE(panel->focusPolicy(), Qt::StrongFocus);
}

// The moc output has to follow the class, which is declared in this source file and not in a
// header.
ZEL_TEST(TstSRowColumnNesting)
#include "tst_srowcolumnnesting.moc"
