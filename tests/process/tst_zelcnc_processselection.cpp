// The core object's cut process selection: the selection record filled from a cut chart list
// row, the G59 process variables and their list, the cut chart view's load, save and delete
// confirmations, the gauge text of a thickness, the database file and the selector tables.
#include "loadingrig.h"
#include "parserrun.h"
#include "recordfields.h"

#include <tests/machine/quietdialogs.h>

#include <core/cutchart_tables.h>
#include <machine/zelguineighbours.h>
#include <support/debugcollector.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QFileInfo>
#include <QThread>
#include <QtTest>
#include <functional>
#include <memory>

namespace
{

// The confirmation boxes the core object asks for, answered by the test.
class ConfirmationDialogs : public QuietDialogs
{
public:
    // Installs itself by copying the current set of neighbours and replacing only the dialogs, so
    // the other entries keep working. The former set is kept for the destructor.
    ConfirmationDialogs()
    {
        ZelGuiNeighbours neighbours = zelGuiNeighbours();
        neighbours.dialogs = this;
        m_previous = setZelGuiNeighbours(neighbours);
    }
    // Puts the former set back, so no pointer to this object stays behind. Objects of this class
    // must therefore end in the reverse order of their creation, as locals do.
    ~ConfirmationDialogs() override { setZelGuiNeighbours(m_previous); }
    // Returns at once without running the callback. A test that never calls accept() thus plays
    // the user who cancels, and a new box replaces the callback of the one before it.
    void askConfirmation(const QString &text, int style, int, int,
                         std::function<void()> accepted) override
    {
        // Style and text become one string, for example "0 Load Cutchart Data. Are you sure?", so
        // a single comparison covers both.
        asked << QStringLiteral("%1 %2").arg(style).arg(text);
        m_accepted = std::move(accepted);
    }
    // The OK of the last box.
    void accept()
    {
        // Does nothing if no box is waiting. The callback is dropped after it has run, so one box
        // can be accepted only once.
        if (m_accepted)
            m_accepted();
        m_accepted = nullptr;
    }

    // Grows with every box and is never emptied, so tests compare the whole history; an unchanged
    // list proves that no further box was asked for.
    QStringList asked;

private:
    ZelGuiNeighbours m_previous;
    std::function<void()> m_accepted;
};

// A cut chart view whose selected record is custom or not, as the test says.
class SelectionView : public RecordingCutchartView
{
public:
    bool isCustomRecord() override { return custom; }
    // Starts as false, the state in which a delete request does not even lead to a question.
    bool custom = false;
};

// A custom record of process "Standard" and mild steel with the thickness text `thickness`.
CCutprocessData *chart(const QString &thickness)
{
    // The record is owned by a smart pointer until release() hands it out as a raw pointer. From
    // then on the receiver is responsible for it, so the result must not be ignored.
    auto record = LoadingRig::customRecord();
    record->materialType = QStringLiteral("Mild Steel");
    record->materialThickness = thickness;
    return record.release();
}

} // namespace

// Each test makes its own LoadingRig. Helpers such as the dialogs or a view are created after it
// and are therefore destroyed before it.
class TstZelCNCProcessSelection : public QObject
{
    Q_OBJECT

private slots:
    void fillFromAListRow_data();
    void fillFromAListRow();
    void takeOverAndApplyTheSelection();
    void g59ProcessVariable_data();
    void g59ProcessVariable();
    void g59VariableList();
    void g59ListOnTwoThreads();
    void loadConfirmation();
    void saveAndDeleteConfirmations();
    void gauge_data();
    void gauge();
    void databaseFile();
    void selectorTables();
};

// A row is text joined by dashes: technology, vendor, material, current, thickness and gases, with
// the id after two spaces. The form with seven parts has one more, "A", between vendor and
// material.
void TstZelCNCProcessSelection::fillFromAListRow_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("technology");
    QTest::addColumn<QString>("gases");
    // Found: the full lookup's identity replaces the row's ("O2/Air  57" becomes "O2/Air").
    QTest::newRow("six parts") << "Plasma-V-Mild Steel-130-10-O2/Air  57" << 57 << true << "Plasma"
                               << "O2/Air";
    QTest::newRow("seven parts") << "Plasma-V-A-Mild Steel-130-10-O2/Air  57" << 57 << true
                                 << "Plasma"
                                 << "O2/Air";
    // With six parts the fields are taken from the text even if the id is unknown. The last part
    // is stored whole, so the gases keep the id: "O2/Air  4711".
    QTest::newRow("six parts, absent id")
        << "Laser-V-Mild Steel-130-10-O2/Air  4711" << 4711 << false << "Laser"
        << "O2/Air  4711";
    // With seven parts and an unknown id, technology and gases are left as they were, which the
    // "old" set by the test makes visible.
    QTest::newRow("seven parts, absent id")
        << "Laser-V-A-Mild Steel-130-10-O2/Air  4711" << 4711 << false << "old"
        << "old";
}

void TstZelCNCProcessSelection::fillFromAListRow()
{
    QFETCH(QString, row);
    QFETCH(int, id);
    QFETCH(bool, found);
    QFETCH(QString, technology);
    QFETCH(QString, gases);
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    // The record is spread over two tables under one id: the identity fields are in
    // TableCutProcess, the cut speed in CutCharts. Both rows are needed for the checks on a found
    // record.
    QCOMPARE(rig.sql("INSERT INTO TableCutProcess (id, Technology, Vendor, MaterialType, "
                     "ProcessCurrent, MaterialThickness, PlasmaShieldGases) VALUES (57, "
                     "'Plasma', 'V', 'Mild Steel', 130, '10', 'O2/Air');"
                     "INSERT INTO CutCharts (id, CutSpeed) VALUES (57, '2222');"),
             QString());
    LoadingCore &cnc = *rig.core;
    // Marks the fields, so that one left untouched can be told from one that was filled with an
    // empty text.
    cnc.cutProcess.technology = "old";
    cnc.cutProcess.plasmaShieldGases = "old";

    // The return value says whether the id was found in the database. The id itself is stored in
    // the selection in either case, 4711 included.
    QCOMPARE(cnc.fillCutchartProcess(row, id), found);
    QCOMPARE(cnc.cutProcess.id, id);
    QCOMPARE(cnc.cutProcess.technology, technology);
    QCOMPARE(cnc.cutProcess.plasmaShieldGases, gases);
    // These values are expected only from the full lookup; the 2222 is not part of the row text,
    // so it can only have come from CutCharts.
    if (found) {
        QCOMPARE(cnc.cutProcess.vendor, QString("V"));
        QCOMPARE(cnc.cutProcess.materialType, QString("Mild Steel"));
        QCOMPARE(cnc.cutProcess.processCurrent, QString("130"));
        QCOMPARE(cnc.cutProcess.materialThickness, QString("10"));
        QCOMPARE(cnc.cutProcess.cutSpeed, QString("2222"));
    }
    // Nothing is applied.
    QCOMPARE(cnc.published, QList<int>());
}

void TstZelCNCProcessSelection::takeOverAndApplyTheSelection()
{
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    LoadingCore &cnc = *rig.core;
    // The starting value 1 differs from the chart's 2500, so the later check proves that the cut
    // speed was written to this item.
    rig.item("motion-feed-speed-xy", 1);
    // The chart's corner reduction goes out with the other values, not the one held before.
    QCOMPARE(rig.sql("UPDATE CutCharts SET CornerReduction='70' WHERE id=5;"), QString());
    // 100 stands for the corner reduction held before. The chart now says 70, and 70 is what must
    // be in the variable after the load.
    cnc.setGVariable(7677, 100);
    // Filling only prepares the selection record. The next call moves it into the store's current
    // record and sends the values out, so the order of the two calls matters.
    QVERIFY(cnc.fillCutchartProcess("Plasma-Hypertherm-Mild Steel-125-10.0-O2/Air  5", 5));
    cnc.loadCutchartProcess();
    QCOMPARE(cnc.store()->currentRecord().cornerReduction, QString("70"));
    QCOMPARE(cnc.getFVariable(7677), 70.0);
    QCOMPARE(cnc.store()->currentRecord().id, 5);
    QCOMPARE(cnc.store()->currentRecord().cutSpeed, QString("2500"));
    QCOMPARE(rig.value("motion-feed-speed-xy"), 2500.0);
    // One publication for the whole load, not one for each value. Variable 7600 then holds the id
    // of the loaded record, 5.
    QCOMPARE(cnc.published, QList<int>{0});
    QCOMPARE(cnc.getFVariable(7600), 5.0);
}

// The column field names the one member expected to change. Empty means that neither a change nor
// a load happens, while "none" matches no member but is not empty, so a load without a change is
// expected.
void TstZelCNCProcessSelection::g59ProcessVariable_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");
    // Material numbers may have a fraction: 1.97 selects a variant of mild steel. The next row,
    // 1.98, selects nothing, so a value is not simply rounded to the nearest whole number.
    QTest::newRow("503 1.97") << 503 << 1.97 << "materialType"
                              << "Mild Steel Fine Feature"
                              << "G59 V/F: Set material type:";
    QTest::newRow("503 1.98") << 503 << 1.98 << ""
                              << ""
                              << "";
    QTest::newRow("503 3") << 503 << 3.0 << "materialType"
                           << "Aluminium"
                           << "G59 V/F: Set material type:";
    // 86 is the last index of TorchTypes, which has 87 entries. The two rows after it, 87 and -1,
    // lie just outside at either end and must be ignored.
    QTest::newRow("502 86") << 502 << 86.0 << "torchType"
                            << "APR400"
                            << "G59 V/F: Set torch type:";
    QTest::newRow("502 87") << 502 << 87.0 << ""
                            << ""
                            << "";
    QTest::newRow("502 -1") << 502 << -1.0 << ""
                            << ""
                            << "";
    // 129.6 ends up as "130", so the fraction is not just cut off, which would give 129.
    QTest::newRow("504 129.6") << 504 << 129.6 << "processCurrent"
                               << "130"
                               << "G59 V/F: Set Current:";
    // 26 is the last index of the gas table with its 27 entries; 27 in the next row is the first
    // number past it.
    QTest::newRow("507 26") << 507 << 26.0 << "plasmaShieldGases"
                            << "Ar/Air"
                            << "G59 V/F: Set plasma-shield gases:";
    QTest::newRow("507 27") << 507 << 27.0 << ""
                            << ""
                            << "";
    // A number without a field of its own leaves the selection as it is, but the selection is
    // still taken over into the store.
    QTest::newRow("600 changes no field") << 600 << 5.0 << "none"
                                          << ""
                                          << "";
    // An infinite value cannot be turned into a current, so the call must neither change the text
    // "45" nor start a load.
    QTest::newRow("504 not finite") << 504 << qInf() << ""
                                    << ""
                                    << "";
}

void TstZelCNCProcessSelection::g59ProcessVariable()
{
    QFETCH(int, number);
    QFETCH(double, value);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, logged);
    LoadingRig rig;
    LoadingCore &cnc = *rig.core;
    CCutprocessData selection;
    // The selection has the id 77 and the store's record -1, so the id found in the store
    // afterwards tells whether a load took place.
    selection.id = 77;
    selection.torchType = "HPR";
    selection.materialType = "Copper";
    selection.processCurrent = "45";
    selection.plasmaShieldGases = "N2/N2";
    cnc.cutProcess = selection;
    cnc.store()->currentRecord().id = -1;

    DebugCollector log;
    cnc.g59updateProcess(number, value);
    // The expectation starts as the full selection, and the loop changes only the member whose
    // name equals field. Comparing whole records then also catches a change to any other member.
    CCutprocessData expected = selection;
    for (const auto &f : recordFields())
        if (field == QLatin1String(f.first))
            expected.*f.second = text;
    QCOMPARE(recordDifferences(cnc.cutProcess, expected), QStringList());
    // A load takes the selection record over into the store's current record.
    const bool loads = !field.isEmpty();
    QCOMPARE(cnc.store()->currentRecord().id, loads ? 77 : -1);
    if (loads)
        QCOMPARE(cnc.store()->currentRecord().materialType, expected.materialType);
    // qDebug puts a space and quotation marks around a QString, hence the form of the expected
    // line: the prefix, then "130" in quotes for the row with 129.6.
    if (!logged.isEmpty())
        QVERIFY(log.lines().contains(logged + " \"" + text + "\""));
    // The load done here stays silent, unlike loadCutchartProcess in the test above, which
    // publishes once.
    QCOMPARE(cnc.published, QList<int>());
}

void TstZelCNCProcessSelection::g59VariableList()
{
    LoadingRig rig;
    LoadingCore &cnc = *rig.core;
    // The return value is the index of the new entry, counted from 1.
    QCOMPARE(cnc.addG59Var(503, 1.0), 1);
    QCOMPARE(cnc.addG59Var(504, 130.0), 2);
    QCOMPARE(cnc.addG59Var(507, 1.0), 3);
    const std::optional<g59_var_t> second = cnc.getG59Var(2);
    QVERIFY(second);
    QCOMPARE(second->index, 2);
    QCOMPARE(second->number, 504u);
    QCOMPARE(second->value, 130.0);
    // 9 is past the end and 0 is before the first index; both give no value instead of a
    // neighbouring entry.
    QVERIFY(!cnc.getG59Var(9));
    QVERIFY(!cnc.getG59Var(0));

    // A program load empties the list; three G59 lines parsed make three records.
    const QStringList program{"G59 V503 F1.0", "G1 X10 F600", "G59 V503 F1.0", "G59 V503 F1.0"};
    NCList loaded;
    loaded.load(&program);
    cnc.loadJobList(&loaded, "three G59 lines");
    // The list is empty although the loaded program has G59 lines: loading clears it, and only
    // parsing adds entries. The next addition therefore gets index 1 again.
    QVERIFY(!cnc.getG59Var(1));
    QCOMPARE(cnc.addG59Var(503, 1.0), 1);
    // Removes the entry just added, so that the parsed ones are counted from 1. The program has
    // four lines, but the G1 line adds nothing, which leaves three.
    cnc.clearG59Vars();
    parse(program);
    QVERIFY(cnc.getG59Var(3));
    QVERIFY(!cnc.getG59Var(4));
    QCOMPARE(cnc.getG59Var(3)->number, 503u);
    QCOMPARE(cnc.getG59Var(3)->value, 1.0);
}

// One thread appends while the other keeps emptying the list. Afterwards no index may have been
// skipped or given out twice.
void TstZelCNCProcessSelection::g59ListOnTwoThreads()
{
    LoadingRig rig;
    LoadingCore &cnc = *rig.core;
    const int appends = 20000;
    // Plain variables are enough: only the worker writes them once it runs, and this thread reads
    // them after wait() has returned.
    bool inOrder = true;
    int last = 0;
    // The object made by QThread::create belongs to the caller; the unique_ptr deletes it when the
    // test ends.
    std::unique_ptr<QThread> worker(QThread::create([&]() {
        int previous = 0;
        for (int i = 0; i < appends; ++i) {
            const int index = cnc.addG59Var(503, i);
            // Two results are right: one more than before, or 1 if the list was emptied in
            // between. After 7, for example, 8 and 1 are fine, while 7 or 9 would mean a lost or
            // doubled entry.
            inOrder = inOrder && (index == 1 || index == previous + 1);
            previous = index;
        }
        last = previous;
    }));
    worker->start();
    // The GUI thread loads programs meanwhile, each emptying the list.
    const QStringList program{"G1 X10 F600"};
    int loads = 0;
    // Ends with the worker or after 500 loads, whichever comes first, so slow loads cannot stretch
    // the test without limit.
    while (!worker->isFinished() && loads < 500) {
        NCList list;
        list.load(&program);
        cnc.loadJobList(&list, "one line");
        // The result does not matter, as the entry may or may not exist at this moment; the call
        // adds a read that runs alongside the appends.
        cnc.getG59Var(1);
        ++loads;
    }
    QVERIFY(worker->wait(60000));
    QVERIFY(inOrder);
    QVERIFY(last >= 1);
    // The records since the last load are there, numbered from 1 without a gap.
    const int next = cnc.addG59Var(504, -1);
    // The worker has ended and nothing clears the list any more, so the index of the entry just
    // added is also the number of entries.
    for (int index = 1; index <= next; ++index)
        QVERIFY2(cnc.getG59Var(index), qPrintable(QString::number(index)));
    QVERIFY(!cnc.getG59Var(next + 1));
    // The worker only wrote 503, so 504 shows that the last index belongs to the entry added by
    // this thread.
    QCOMPARE(cnc.getG59Var(next)->number, 504u);
}

void TstZelCNCProcessSelection::loadConfirmation()
{
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    LoadingCore &cnc = *rig.core;
    ConfirmationDialogs dialogs;
    // The id of the chart to load is read from this variable as a number with a fraction; 5.4
    // leads to record 5, as the log line below shows.
    cnc.setVariable(7700, 5.4);

    // Cancelled: nothing.
    cnc.cutchartLoad();
    // The box was asked for but not accepted, so the store still has no record, shown by the id
    // -1, and nothing was published.
    QCOMPARE(dialogs.asked, QStringList{"0 Load Cutchart Data. Are you sure?"});
    QCOMPARE(cnc.store()->currentRecord().id, -1);
    QCOMPARE(cnc.published, QList<int>());

    DebugCollector log;
    cnc.cutchartLoad();
    // The callback does the whole load before it returns, so the results can be checked directly
    // afterwards.
    dialogs.accept();
    QVERIFY(log.lines().contains("ZelCNC::cutchartLoad() 5"));
    QCOMPARE(cnc.store()->currentRecord().id, 5);
    QCOMPARE(cnc.store()->currentRecord().cutSpeed, QString("2500"));
    QCOMPARE(cnc.published, QList<int>{0});
    QCOMPARE(cnc.getFVariable(7600), 5.0);
}

void TstZelCNCProcessSelection::saveAndDeleteConfirmations()
{
    LoadingRig rig;
    LoadingCore &cnc = *rig.core;
    ConfirmationDialogs dialogs;
    // Both texts must agree letter for letter with what the core object asks; the leading 0 is the
    // style that askConfirmation puts in front.
    const QString save = QStringLiteral("0 Save Currnet cutting mode to Cutcharts database for "
                                        "selected process. Are you sure?");
    const QString remove = QStringLiteral("0 Delete current line from the Cutchart. Are you sure?");

    // Without a view: the save asks and does nothing, the delete does not ask.
    cnc.cutchartSave();
    // Accepting without a view must be harmless: the save has no one to pass the request to.
    dialogs.accept();
    cnc.cutchartDelete();
    QCOMPARE(dialogs.asked, QStringList{save});

    SelectionView view;
    cnc.cutchartView = &view;
    // A view is there now, but its record is not custom, so still no box appears. Only the change
    // of custom to true leads to the question.
    cnc.cutchartDelete();
    QCOMPARE(dialogs.asked, QStringList{save});
    view.custom = true;
    cnc.cutchartDelete();
    QCOMPARE(dialogs.asked, (QStringList{save, remove}));
    // Asking alone must not reach the view; deleteCustomRecord is called only after the box is
    // accepted.
    QCOMPARE(view.calls, QStringList());
    dialogs.accept();
    QCOMPARE(view.calls, QStringList{"deleteCustomRecord"});
    cnc.cutchartSave();
    dialogs.accept();
    QCOMPARE(view.calls, (QStringList{"deleteCustomRecord", "saveRecord"}));
    // The view is destroyed before the rig, so the core object must let go of the pointer first.
    cnc.cutchartView = nullptr;
}

void TstZelCNCProcessSelection::gauge_data()
{
    QTest::addColumn<int>("inches");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<QString>("gauge");
    // 10 GA is 3.5 mm, 8 GA 4.0 mm, 3/16 in. 4.85 mm.
    QTest::newRow("below the first") << 0 << 1.0 << "3.5";
    // The charts have 3.5, 4.0 and 4.85 mm, and the nearest one wins. The middle between the first
    // two is 3.75: that value itself still gives 3.5, and 3.8 gives 4.0.
    QTest::newRow("just above 10 GA") << 0 << 3.6 << "3.5";
    QTest::newRow("half-way: the thinner") << 0 << 3.75 << "3.5";
    QTest::newRow("past half-way") << 0 << 3.8 << "4.0";
    QTest::newRow("just below 3/16 in.") << 0 << 4.8 << "4.85";
    QTest::newRow("exactly 3/16 in.") << 0 << 4.85 << "4.85";
    // The two ends differ: a thickness below the thinnest chart gets the thinnest one, but one
    // above the thickest gets an empty text.
    QTest::newRow("above every chart") << 0 << 20.0 << "";
    QTest::newRow("inch display: the chart's text") << 1 << 3.6 << "10 GA";
    QTest::newRow("inch display, 3/16 in.") << 1 << 4.8 << "3/16 in.";
}

void TstZelCNCProcessSelection::gauge()
{
    QFETCH(int, inches);
    QFETCH(double, thickness);
    QFETCH(QString, gauge);
    LoadingRig rig;
    LoadingCore &cnc = *rig.core;
    // Added out of order, the thickest first, so the lookup cannot rely on the order of the list
    // to find the neighbours of a thickness.
    cnc.appendUniqueCustomMode(chart("3/16 in."));
    cnc.appendUniqueCustomMode(chart("10 GA"));
    cnc.appendUniqueCustomMode(chart("8 GA"));
    // The gauge is looked up among the charts of the selected process and material, so these two
    // texts have to agree with the records made by chart().
    cnc.setSVariable(7684, "Standard");
    cnc.setSVariable(7681, "Mild Steel");
    cnc.display_dimension_linear = inches;
    // No cut chart view: nothing.
    QCOMPARE(cnc.getCutchartGauge(thickness), QString());
    SelectionView view;
    // The same call now gives a result. Only the view was added in between, so the empty text
    // before was due to its absence.
    cnc.cutchartView = &view;
    QCOMPARE(cnc.getCutchartGauge(thickness), gauge);
    cnc.cutchartView = nullptr;
}

void TstZelCNCProcessSelection::databaseFile()
{
    LoadingRig rig;
    LoadingCore &cnc = *rig.core;
    const QString file = rig.profile("Cutcharts/plasma.db");
    // SQLite creates a missing file but not a missing folder, so the folder has to exist before
    // the table is made.
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QCOMPARE(CutchartFixture::runSql(file, "CREATE TABLE CutCharts (id integer primary key, "
                                           "CutSpeed nchar);"),
             QString());
    // Opened on the earlier file on purpose: the call below must close a connection in use before
    // it can change the file name.
    QVERIFY(kdb.open());
    {
        LogCapture log;
        MessageCollector messages;
        QCOMPARE(cnc.absoluteCutchartsPath("Cutcharts/plasma.db"), file);
        QCOMPARE(log.count("Cutchart-File:: " + file + " true"), 1);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().at(0).text, "Cutcharts::" + file);
        QCOMPARE(messages.messages().at(0).level, 1);
    }
    QVERIFY(!kdb.isOpen());
    QCOMPARE(kdb.databaseName(), file);
    // The settings keep the path as it was given, relative to the profile, while the connection
    // gets the full one.
    QCOMPARE(cnc.store()->uiConfig().db_filename, QString("Cutcharts/plasma.db"));
    // The next query opens the new file.
    QCOMPARE(cnc.store()->getProcessList(), QStringList());
    QVERIFY(kdb.open());
    // The single table made above proves that the new file is open. It has no TableCutProcess,
    // which is why the process list came back empty.
    QCOMPARE(kdb.tables(), QStringList{"CutCharts"});
    kdb.close();

    const QString missing = rig.profile("Cutcharts/missing.db");
    {
        LogCapture log;
        cnc.absoluteCutchartsPath("Cutcharts/missing.db");
        QCOMPARE(log.count("Cutchart-File:: " + missing + " false"), 1);
    }
    // SQLite would create the file on opening, so its absence shows that naming a database does
    // not open it.
    QVERIFY(!QFileInfo::exists(missing));
    const QString elsewhere = rig.path("elsewhere.sqlite");
    // An absolute path is returned unchanged and is not placed under the profile folder.
    QCOMPARE(cnc.absoluteCutchartsPath(elsewhere), elsewhere);
    QCOMPARE(kdb.databaseName(), elsewhere);
}

void TstZelCNCProcessSelection::selectorTables()
{
    // The sizes matter because G59 values are used as indexes: 86 and 26 are the highest that
    // still select an entry. An entry added or moved would change what the numbers in existing
    // programs select.
    QCOMPARE(int(std::size(TorchTypes)), 87);
    QCOMPARE(int(std::size(PlasmaShieldGasesArray)), 27);
    QCOMPARE(int(std::size(plasma_current_array)), 36);
    QCOMPARE(QString(TorchTypes[0]), QString("MAX200"));
    // The same name stands at 14 and at 53, so a name does not always lead back to one index.
    QCOMPARE(QString(TorchTypes[14]), QString("PAC620"));
    QCOMPARE(QString(TorchTypes[53]), QString("PAC620"));
    QCOMPARE(QString(TorchTypes[54]), QString("FlexCut 125"));
    QCOMPARE(QString(TorchTypes[55]), QString("Reserved2"));
    QCOMPARE(QString(TorchTypes[83]), QString("Reserved30"));
    QCOMPARE(QString(TorchTypes[84]), QString("APR150K/APR150KM"));
    QCOMPARE(QString(TorchTypes[86]), QString("APR400"));
    QCOMPARE(QString(PlasmaShieldGasesArray[1]), QString("O2/Air"));
    QCOMPARE(QString(PlasmaShieldGasesArray[22]), QString("H35&N2/N2"));
    QCOMPARE(QString(PlasmaShieldGasesArray[26]), QString("Ar/Air"));
    QCOMPARE(plasma_current_array[0], 5);
    QCOMPARE(plasma_current_array[23], 130);
    QCOMPARE(plasma_current_array[35], 1000);
    // Strictly rising also rules out repeated values. The bound 36 is the size checked above, so
    // both have to change together.
    for (int i = 1; i < 36; ++i)
        QVERIFY(plasma_current_array[i] > plasma_current_array[i - 1]);
}

ZEL_TEST(TstZelCNCProcessSelection)
#include "tst_zelcnc_processselection.moc"
