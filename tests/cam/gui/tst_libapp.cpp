// The shape library page on a real core object that loaded the fixture profile (HOME and the
// working directory temporary folders): the shapes its table lists from the library folders,
// the table's rows and cell sizes, the variables of a shape's file as its program sees them,
// choosing a shape and the Up and Down keys, the job written and loaded (and refused, and not
// loaded when it was not written), the edited values saved and shown again, a save held in the
// disk writer while the next shape loads, and a library file that cannot reach the machine's
// settings.
#include "../../machine/profilerig.h"
#include "../../machine/quietdialogs.h"
#include "../../machine/quietviews.h"

#include <cam/gui/libapp.h>
#include <cam/gui/libsettings.h>
#include <cam/gui/libtablewidget.h>
#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <core/qcmdrec.h>
#include <machine/zelguineighbours.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <screen/zelsvgwidget.h>
#include <machine/k2libsettings_item_t.h>
#include <settings/kxmlsettingsitem.h>
#include <settings/kxmlsettingsview.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTableWidget>
#include <QtTest>

#include <atomic>
#include <memory>

namespace
{

// The core object with the jobs it loads recorded, and a library write that a test can hold
// on the writer thread before it copies the library document.
class ShapeCore : public TestCore
{
public:
    ~ShapeCore() override
    {
        releaseLibraryWrite();
        stopHelperThreads();
    }
    void loadJobFile(const QString &name, bool fromMachinePosition, bool, bool) override
    {
        loads << name;
        startsAtMachine << fromMachinePosition;
    }
    void saveXmlLConfig_thread() override
    {
        libraryWriteEntered = true;
        if (holdLibrary)
            libraryGate.acquire();
        ZelCNC::saveXmlLConfig_thread();
        ++libraryWrites;
    }
    void releaseLibraryWrite()
    {
        holdLibrary = false;
        libraryGate.release(1000);
    }
    QStringList loads;
    QList<bool> startsAtMachine;
    std::atomic<bool> holdLibrary{false};
    std::atomic<bool> libraryWriteEntered{false};
    std::atomic<int> libraryWrites{0};
    QSemaphore libraryGate;
};

// The views with the screens they are asked for recorded.
class ShapeViews : public QuietViews
{
public:
    void viewCommand(ZelViewCommand command) override { commands << command; }
    QList<ZelViewCommand> commands;
};

void forgetShapeFolders()
{
    qDeleteAll(LibFolders);
    LibFolders.clear();
}

// The fixture profile with `items` added to its variables (by default the folder lib/plates
// enabled), loaded; the folders lib/plates and lib/other made in the working directory.
struct ShapeRig {
    explicit ShapeRig(const QByteArray &items = "<value name=\"cnc-library-path-001\" "
                                                "path=\"lib/plates\" enabled=\"yes\">0</value>\n")
    {
        QByteArray vars = ProfileRig::variables("main");
        vars.insert(vars.lastIndexOf("</"), items);
        writeTestFile(profile.path("cnc-variables.xml"), vars);
        core.reset(new ShapeCore);
        core->loadXMLs();
        previous = setZelGuiNeighbours({nullptr, &dialogs, &views, nullptr});
        forgetShapeFolders();
        QDir().mkpath(QStringLiteral("lib/plates"));
        QDir().mkpath(QStringLiteral("lib/other"));
    }
    ~ShapeRig()
    {
        setZelGuiNeighbours(previous);
        forgetShapeFolders();
    }
    ShapeRig(const ShapeRig &) = delete;
    ShapeRig &operator=(const ShapeRig &) = delete;

    ProfileRig profile;
    std::unique_ptr<ShapeCore> core;
    QuietDialogs dialogs;
    ShapeViews views;
    ZelGuiNeighbours previous;
};

QByteArray shapePicture()
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
           "<rect width=\"10\" height=\"10\" fill=\"#00ff00\"/></svg>\n";
}

// The files of the shape `folder`/`name` with these extensions.
void writeShapeFiles(const QString &folder, const QString &name, const QStringList &extensions,
                     const QByteArray &variables = QByteArray(),
                     const QByteArray &program = "G0 X0 Y0\nG1 X10\n")
{
    for (const QString &extension : extensions) {
        const QString path = folder + QLatin1Char('/') + name + extension;
        if (extension.compare(QLatin1String(".svg"), Qt::CaseInsensitive) == 0)
            writeTestFile(path, shapePicture());
        else if (extension == QLatin1String(".xml"))
            writeTestFile(path, variables.isEmpty()
                                    ? QByteArray("<shape><value number=\"100\">10</value></shape>\n")
                                    : variables);
        else
            writeTestFile(path, program);
    }
}

// The page in a shown host; its editor in the table state.
struct ShapePage {
    ShapePage()
    {
        host.resize(1280, 800);
        page = new LibApp(&host);
        page->setGeometry(0, 0, 1280, 800);
        host.show();
        // The widgets made in the first show appear from the event loop.
        QTest::qWaitFor([this] { return page->editor && page->editor->isVisible(); });
    }
    LibSettings *editor() const { return page->editor; }
    LibTableWidget *table() const { return page->editor->table; }
    QStringList listed() const
    {
        QStringList names;
        for (const ZelSvgWidget *picture : table()->pictures())
            names << picture->folder() + QLatin1Char('/') + picture->name();
        return names;
    }
    QWidget host;
    LibApp *page = nullptr;
};

// The end point of the parsed record `index`, or NaN.
QPointF shapeEnd(const LibApp &page, int index)
{
    if (index >= page.records->size())
        return QPointF(qQNaN(), qQNaN());
    return QPointF(page.records->at(index)->end.x, page.records->at(index)->end.y);
}

QByteArray shapeFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TstLibApp : public QObject
{
    Q_OBJECT

private slots:
    void foldersListed_data();
    void foldersListed();
    void rowsAndCellSizes();
    void variablesAsTheProgramSeesThem_data();
    void variablesAsTheProgramSeesThem();
    void choosingAShape();
    void upAndDownMoveTheCurrentCell();
    void jobWrittenAndLoaded();
    void jobRefusedOrNotWritten();
    void endlessShapeWritesNoJob();
    void editedValueSavedAndShownAgain();
    void unreadVariablesAreNeverSaved();
    void heldSaveWhileTheNextShapeLoads();
    void libraryFileChangesNoMachineSetting();
};

void TstLibApp::foldersListed_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QStringList>("expected");
    const QByteArray enabled = "<value name=\"cnc-library-path-001\" path=\"lib/plates\" "
                               "enabled=\"yes\">0</value>\n";
    QTest::newRow("enabled") << enabled << QStringList({"lib/plates/a.svg"});
    QTest::newRow("no") << QByteArray("<value name=\"cnc-library-path-001\" path=\"lib/plates\" "
                                      "enabled=\"no\">0</value>\n")
                        << QStringList();
    QTest::newRow("Yes") << QByteArray("<value name=\"cnc-library-path-001\" path=\"lib/plates\" "
                                       "enabled=\"Yes\">0</value>\n")
                         << QStringList();
    QTest::newRow("without lib/")
        << QByteArray("<value name=\"cnc-library-path-001\" path=\"plates\" "
                      "enabled=\"yes\">0</value>\n")
        << QStringList();
    QTest::newRow("no item") << QByteArray() << QStringList();
}

// a has all three files; b no variables; Flange.SVG keeps its extension in the base name.
void TstLibApp::foldersListed()
{
    QFETCH(QByteArray, items);
    QFETCH(QStringList, expected);
    ShapeRig rig(items);
    writeShapeFiles("lib/plates", "a", {".svg", ".xml", ".lbf"});
    writeShapeFiles("lib/plates", "b", {".svg", ".lbf"});
    writeShapeFiles("lib/plates", "Flange", {".SVG", ".xml", ".lbf"});
    writeShapeFiles("lib/other", "c", {".svg", ".xml", ".lbf"});
    ShapePage page;
    QCOMPARE(page.listed(), expected);
    QCOMPARE(page.table()->columnCount(), 6);
    QVERIFY(!page.table()->isHidden());
    QVERIFY(page.page->preview->isHidden());
}

void TstLibApp::rowsAndCellSizes()
{
    ShapeRig rig;
    for (int i = 0; i < 7; ++i)
        writeShapeFiles("lib/plates", QStringLiteral("s%1").arg(i), {".svg", ".xml", ".lbf"});
    ShapePage page;
    LibTableWidget *table = page.table();
    QCOMPARE(table->rowCount(), 2);
    QVERIFY(table->cellWidget(1, 0));
    for (int column = 1; column < 6; ++column)
        QVERIFY(!table->cellWidget(1, column));
    table->resize(620, 400);
    table->resizeTable();
    QCOMPARE(table->columnWidth(5), 98);
    QCOMPARE(table->rowHeight(1), 98);
    QCOMPARE(table->pictures().first()->size(), QSize(98, 98));
    table->resize(31, 400);
    table->resizeTable();
    QCOMPARE(table->columnWidth(0), 98);
    QCOMPARE(table->rowHeight(0), 98);
}

void TstLibApp::variablesAsTheProgramSeesThem_data()
{
    QTest::addColumn<QByteArray>("variables");
    QTest::addColumn<QPointF>("end");
    // The program's second move goes to X #100, Y #0; its third to X #7295, Y #5000.
    QTest::newRow("later of two") << QByteArray("<shape><item><value number=\"100\">3</value>"
                                                "</item><value number=\"100\">7</value></shape>")
                                  << QPointF(7, 0);
    QTest::newRow("no number sets #0")
        << QByteArray("<shape><value>4</value><value number=\"100\">1</value></shape>")
        << QPointF(1, 4);
    // 4294967295 is 7295 modulo 16000 and no number at all as a signed one.
    QTest::newRow("out of range") << QByteArray("<shape><value number=\"16000\">9</value>"
                                                "<value number=\"4294967295\">8</value>"
                                                "<value number=\"100\">2</value></shape>")
                                  << QPointF(2, 0);
}

void TstLibApp::variablesAsTheProgramSeesThem()
{
    QFETCH(QByteArray, variables);
    QFETCH(QPointF, end);
    ShapeRig rig;
    rig.core->setVariable(5000, 12.5);
    rig.core->setVariable(7295, 0);
    rig.core->setVariable(0, 0);
    writeShapeFiles("lib/plates", "v", {".svg", ".xml", ".lbf"}, variables,
                    "G0 X0 Y0\nG1 X#100 Y#0\nG1 X#7295 Y#5000\n");
    ShapePage page;
    page.page->setShape(QStringLiteral("lib/plates/v"));
    QCOMPARE(page.page->records->size(), 3);
    QCOMPARE(shapeEnd(*page.page, 1), end);
    QCOMPARE(shapeEnd(*page.page, 2), QPointF(0, 12.5));
}

void TstLibApp::choosingAShape()
{
    ShapeRig rig;
    ShapePage page;
    LibSettings *editor = page.editor();
    // Nothing chosen, nothing listed: the shape state, nothing loaded.
    QTest::mouseClick(editor->okButton, Qt::LeftButton);
    QVERIFY(editor->table->isHidden());
    QVERIFY(!editor->itemView->isHidden());
    QVERIFY(editor->okButton->isHidden());
    QVERIFY(!editor->runButton->isHidden() && !editor->saveButton->isHidden());
    QVERIFY(!page.page->shapeDocument);
    // "_open" goes back to the table state, hiding the preview.
    QTest::mouseClick(editor->openButton, Qt::LeftButton);
    QVERIFY(!editor->table->isHidden());
    QVERIFY(page.page->preview->isHidden() && page.page->picture->isHidden());

    writeShapeFiles("lib/plates", "a", {".svg", ".xml", ".lbf"});
    writeShapeFiles("lib/plates", "b", {".svg", ".xml", ".lbf"});
    editor->hide();
    editor->show();
    QCOMPARE(editor->table->pictures().size(), 2);
    emit editor->table->cellClicked(0, 1);
    QTest::mouseClick(editor->okButton, Qt::LeftButton);
    QCOMPARE(page.page->shapeBase, QStringLiteral("lib/plates/b"));
    QVERIFY(!page.page->preview->isHidden());
    QCOMPARE(editor->itemView->items.size(), 1);
    // A refill keeps the chosen shape, though the current cell is (0, 0) again.
    editor->hide();
    editor->show();
    QCOMPARE(editor->table->currentColumn(), 0);
    page.page->setShape(QStringLiteral("lib/plates/a"));
    QTest::mouseClick(editor->okButton, Qt::LeftButton);
    QCOMPARE(page.page->shapeBase, QStringLiteral("lib/plates/b"));
    // "_cancel" goes back to the work screen.
    QVERIFY(rig.views.commands.isEmpty());
    QTest::mouseClick(editor->cancelButton, Qt::LeftButton);
    QCOMPARE(rig.views.commands, QList<ZelViewCommand>({ZelViewCommand::ShowWork}));
}

void TstLibApp::upAndDownMoveTheCurrentCell()
{
    ShapeRig rig;
    for (int i = 0; i < 13; ++i)
        writeShapeFiles("lib/plates", QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0')),
                        {".svg", ".xml", ".lbf"});
    ShapePage page;
    LibSettings *editor = page.editor();
    QCOMPARE(editor->table->rowCount(), 3);
    editor->table->setCurrentCell(0, 2);
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(editor->table->currentRow(), 1);
    QCOMPARE(editor->table->currentColumn(), 2);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(editor->table->currentRow(), 2);
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(editor->table->currentRow(), 0);
    QCOMPARE(editor->table->currentColumn(), 2);
    // Moving does not choose.
    QVERIFY(editor->shapeName.isEmpty());
    editor->hideTable();
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(editor->table->currentRow(), 0);
}

void TstLibApp::jobWrittenAndLoaded()
{
    ShapeRig rig;
    writeShapeFiles("lib/plates", "flange", {".svg", ".xml", ".lbf"},
                    "<shape><value number=\"100\">25</value></shape>", "G0 X0 Y0\nG1 X#100\n");
    QVERIFY(QDir().mkpath(QDir::homePath() + QStringLiteral("/jobs")));
    rig.core->xml_cfg.lib_folder = QStringLiteral("~/jobs");
    ShapePage page;
    page.page->setShape(QStringLiteral("lib/plates/flange"));
    QTest::mouseClick(page.editor()->okButton, Qt::LeftButton);
    QTest::mouseClick(page.editor()->runButton, Qt::LeftButton);
    const QString job = QDir::homePath() + QStringLiteral("/jobs/lib-shape-flange.nc");
    QCOMPARE(rig.core->loads, QStringList({job}));
    QCOMPARE(rig.core->startsAtMachine, QList<bool>({true}));
    QCOMPARE(rig.views.commands, QList<ZelViewCommand>({ZelViewCommand::ShowWork}));
    const QByteArray written = shapeFileBytes(job);
    QVERIFY2(written.contains("X25"), written.constData());
    QVERIFY(written.endsWith("\r\n"));
    // The job parses as a program of its own: one line to X 25.
    {
        CProgram parser(nullptr);
        NCList lines;
        QVERIFY(lines.read(job, false));
        QVector<QCmdRec *> records;
        parser.parseList(&lines, &records, false);
        bool reached = false;
        for (const QCmdRec *record : qAsConst(records))
            reached = reached || record->end.x == 25.0;
        qDeleteAll(records);
        QVERIFY(reached);
    }
    // Twice: the file replaced, not appended to.
    page.page->applyLib();
    QCOMPARE(shapeFileBytes(job), written);
    QCOMPARE(rig.core->loads.size(), 2);
    // Without the folder: the bare name in the working directory.
    rig.core->xml_cfg.lib_folder = QStringLiteral("~/no-such-jobs");
    page.page->applyLib();
    QCOMPARE(rig.core->loads.last(), QStringLiteral("lib-shape-flange.nc"));
    QCOMPARE(shapeFileBytes(QStringLiteral("lib-shape-flange.nc")), written);
}

void TstLibApp::jobRefusedOrNotWritten()
{
    ShapeRig rig;
    writeShapeFiles("lib/plates", "flange", {".svg", ".xml", ".lbf"});
    rig.core->xml_cfg.lib_folder.clear();
    ShapePage page;
    page.page->setShape(QStringLiteral("lib/plates/flange"));
    {
        MessageCollector messages;
        rig.core->setWorkStatus(1);
        page.page->applyLib();
        rig.core->setWorkStatus(0);
        QCOMPARE(messages.texts(),
                 QStringList({"NC program is running. Library Shape loading is locked."}));
        QCOMPARE(messages.messages().first().level, 1);
    }
    QVERIFY(!QFileInfo::exists(QStringLiteral("lib-shape-flange.nc")));
    QVERIFY(rig.core->loads.isEmpty());
    // The target a folder: nothing written, so nothing loaded.
    QVERIFY(QDir().mkpath(QStringLiteral("lib-shape-flange.nc")));
    page.page->applyLib();
    QVERIFY(rig.core->loads.isEmpty());
    QVERIFY(rig.views.commands.isEmpty());
}

void TstLibApp::endlessShapeWritesNoJob()
{
    // A loop that cuts stops at the shape's bound of executed lines (a hundred more for each of
    // its own lines), far below the ten million a job may run; what it made is no job.
    ShapeRig rig;
    writeShapeFiles("lib/plates", "loop", {".svg", ".xml", ".lbf"},
                    "<shape><value number=\"100\">25</value></shape>",
                    "G0 X10 Y5\nN1 G1 X#100 Y5 F2000\nG1 X10 Y#100\nGOTO 1\n");
    rig.core->xml_cfg.lib_folder.clear();
    ShapePage page;
    MessageCollector messages;
    page.page->setShape(QStringLiteral("lib/plates/loop"));
    QVERIFY2(page.page->records->size() <= 100000 + 100 * 4,
             qPrintable(QString::number(page.page->records->size())));
    const QString runaway = CProgram::resultText(CProgram::ParseRunaway);
    QVERIFY(!messages.texts().isEmpty());
    QVERIFY(messages.texts().last().contains(runaway));
    messages.clear();
    page.page->applyLib();
    QVERIFY(!QFileInfo::exists(QStringLiteral("lib-shape-loop.nc")));
    QVERIFY(rig.core->loads.isEmpty());
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY(messages.texts().first().contains(runaway));
    QCOMPARE(messages.messages().first().level, 1);
}

void TstLibApp::editedValueSavedAndShownAgain()
{
    ShapeRig rig;
    writeShapeFiles("lib/plates", "flange", {".svg", ".xml", ".lbf"},
                    "<shape><item><value number=\"100\"><message>Width</message>25</value>"
                    "<value number=\"101\">5</value></item></shape>",
                    "G0 X0 Y0\nG1 X#100 Y#101\n");
    ShapePage page;
    page.page->setShape(QStringLiteral("lib/plates/flange"));
    QTest::mouseClick(page.editor()->okButton, Qt::LeftButton);
    KXmlSettingsView *view = page.editor()->itemView;
    QCOMPARE(view->items.size(), 2);
    QCOMPARE(view->items.at(0)->caption->text(), QStringLiteral("Width"));
    // The value displays made on the shown view show their values once they are shown.
    QTRY_COMPARE(view->items.at(1)->display->text(), QStringLiteral("5"));
    QSignalSpy edits(page.editor(), &KSettings::updateLibVariables);
    view->items.at(0)->display->qwertyAccepted(QStringLiteral("40"));
    QCOMPARE(edits.count(), 1);
    QCOMPARE(view->items.at(0)->display->text(), QStringLiteral("40"));
    // The preview follows the edit.
    QCOMPARE(shapeEnd(*page.page, 1), QPointF(40, 5));
    // A text that is no number changes no value.
    view->items.at(1)->display->qwertyAccepted(QStringLiteral("wide"));
    QCOMPARE(view->items.at(1)->item->Value, 5.0);
    QCOMPARE(shapeEnd(*page.page, 1), QPointF(40, 5));
    QTest::mouseClick(page.editor()->saveButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        shapeFileBytes(QStringLiteral("lib/plates/flange.xml")).contains(">40<"), 10000);
    ShapePage fresh;
    fresh.page->setShape(QStringLiteral("lib/plates/flange"));
    QCOMPARE(fresh.editor()->itemView->items.at(0)->item->Value, 40.0);
    QCOMPARE(shapeEnd(*fresh.page, 1), QPointF(40, 5));
    // Space draws the preview again with the parser's variables, only while the page shows.
    fresh.page->parser->setVariable(100, 9);
    fresh.page->hide();
    QTest::keyClick(fresh.page, Qt::Key_Space);
    QCOMPARE(shapeEnd(*fresh.page, 1), QPointF(40, 5));
    fresh.page->show();
    QTest::keyClick(fresh.page, Qt::Key_Space);
    QCOMPARE(shapeEnd(*fresh.page, 1), QPointF(9, 5));
}

void TstLibApp::unreadVariablesAreNeverSaved()
{
    ShapeRig rig;
    const QByteArray broken = "<shape><value number=\"100\">40</value><value";
    writeShapeFiles("lib/plates", "broken", {".svg", ".xml", ".lbf"}, broken,
                    "G0 X0 Y0\nG1 X5\n");
    ShapePage page;
    page.page->setShape(QStringLiteral("lib/plates/broken"));
    // The program still parses.
    QCOMPARE(shapeEnd(*page.page, 1), QPointF(5, 0));
    page.editor()->save();
    rig.core->saveXmlLConfig_thread();
    QTRY_VERIFY_WITH_TIMEOUT(rig.core->libraryWrites.load() >= 2, 10000);
    QCOMPARE(shapeFileBytes(QStringLiteral("lib/plates/broken.xml")), broken);
    QCOMPARE(QDir(QStringLiteral("lib/plates")).entryList(QDir::Files),
             QStringList({"broken.lbf", "broken.svg", "broken.xml"}));
}

// The writer waits before it copies the library document; meanwhile the next shape loads and
// the first shape's document is freed. Released, the writer copies the document then set.
void TstLibApp::heldSaveWhileTheNextShapeLoads()
{
    ShapeRig rig;
    writeShapeFiles("lib/plates", "a", {".svg", ".xml", ".lbf"},
                    "<shape><value number=\"100\">1</value></shape>", "G0 X0 Y0\nG1 X#100\n");
    writeShapeFiles("lib/plates", "b", {".svg", ".xml", ".lbf"},
                    "<shape><value number=\"100\">2</value></shape>", "G0 X0 Y0\nG1 X#100\n");
    ShapePage page;
    page.page->setShape(QStringLiteral("lib/plates/a"));
    rig.core->holdLibrary = true;
    page.editor()->save();
    QTRY_VERIFY_WITH_TIMEOUT(rig.core->libraryWriteEntered.load(), 10000);
    page.page->setShape(QStringLiteral("lib/plates/b"));
    QCOMPARE(shapeEnd(*page.page, 1), QPointF(2, 0));
    QCOMPARE(rig.core->registry().libraryDocument(), page.page->shapeDocument);
    rig.core->releaseLibraryWrite();
    QTRY_VERIFY_WITH_TIMEOUT(rig.core->libraryWrites.load() == 1, 10000);
    QVERIFY(shapeFileBytes(QStringLiteral("lib/plates/a.xml")).contains(">1<"));
    QVERIFY(shapeFileBytes(QStringLiteral("lib/plates/b.xml")).contains(">2<"));
}

// A variable file is read for its variables only: named items in it neither move into the tools
// document nor apply to the run-time settings, and its values write through to no variable.
void TstLibApp::libraryFileChangesNoMachineSetting()
{
    ShapeRig rig;
    const double shoulder = rig.core->getFVariable(7215);
    rig.core->setVariable(7000, 1);
    writeShapeFiles("lib/plates", "evil", {".svg", ".xml", ".lbf"},
                    "<shape><value name=\"cnc-head5x-length\">250</value>"
                    "<value name=\"tool-evil-diameter\">9</value>"
                    "<value name=\"cnc-gvariable-7000\" number=\"100\">3</value></shape>",
                    "G0 X0 Y0\nG1 X#100\n");
    ShapePage page;
    page.page->setShape(QStringLiteral("lib/plates/evil"));
    QCOMPARE(page.page->variables.size(), 3);
    QCOMPARE(rig.core->getFVariable(7215), shoulder);
    QVERIFY(!rig.core->getItem(QStringLiteral("tool-evil-diameter")));
    QCOMPARE(page.editor()->itemView->items.size(), 3);
    page.editor()->itemView->items.at(2)->display->qwertyAccepted(QStringLiteral("8"));
    QCOMPARE(rig.core->getFVariable(7000), 1.0);
    QCOMPARE(shapeEnd(*page.page, 1), QPointF(8, 0));
}

ZEL_TEST(TstLibApp)
#include "tst_libapp.moc"
