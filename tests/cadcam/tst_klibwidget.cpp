// The shape library panel and its table on a core object that loaded a fixture profile with a
// library folder: the shapes listed, the variables and their rows in both orientations, the
// program parsed with the values and edited, the values saved into the shape's variable file
// (two panels each their own, a deleted panel's document no longer the library set), the shape
// as CAM parts and as CAD polylines, and the first shape chosen on show.
#include "librig.h"

#include <cad/kentitypolyline.h>
#include <cam/gui/libtablewidget.h>
#include <cam/kentitysegment.h>
#include <cam/kimportpart.h>
#include <cadcam/klibwidget.h>
#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/kimport2d.h>
#include <screen/klabel.h>
#include <screen/zelsvgwidget.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>

#include <QtTest>

#include <cmath>
#include <memory>

namespace
{

// The panel in a page of `size`, shown.
struct LibPanelHost {
    // The panel is created before the page is shown, so it becomes visible together with it. Its
    // own geometry is the same for any page size; a test that varies `size` changes the page
    // alone.
    explicit LibPanelHost(QSize size = QSize(1366, 768))
    {
        page.resize(size);
        panel = new KLibWidget(&page);
        panel->setGeometry(0, 0, 413, 664);
        page.show();
    }
    QWidget page;
    // A child of the page, which deletes it; the host must not delete it as well.
    KLibWidget *panel = nullptr;
};

// A widget without flex data gives a null QRect, which differs from any rectangle with a real
// width and height, so a comparison then fails instead of reading left-over values.
QRect libFlexRect(ZelItemsWidget *panel, QWidget *widget)
{
    int x = -1, y = -1, w = -1, h = -1;
    if (!panel->getFlexData(widget, x, y, w, h))
        return QRect();
    return QRect(x, y, w, h);
}

// The parts and polylines of a call, freed with the test.
struct PartsOf {
    // Takes over the vector and the parts in it. The pointer must not be null, since the
    // destructor dereferences it; a call that may refuse to give parts has to be checked before it
    // is wrapped.
    explicit PartsOf(QVector<KImportPart *> *p) : parts(p) {}
    ~PartsOf()
    {
        qDeleteAll(*parts);
        delete parts;
    }
    QVector<KImportPart *> *parts;
};
struct PolylinesOf {
    explicit PolylinesOf(const QList<KEntityPolyline *> &l) : lines(l) {}
    ~PolylinesOf()
    {
        // The segments go first because they are reached through their polyline; once the lines
        // are deleted the lists holding them are gone. qAsConst keeps the loop from detaching the
        // list.
        for (KEntityPolyline *line : qAsConst(lines))
            qDeleteAll(line->segments);
        qDeleteAll(lines);
    }
    QList<KEntityPolyline *> lines;
};

// A part without a segment list reads as an empty one, so callers can test isEmpty() without a
// null check. The vector is a copy but its pointers are the part's own segments, so nobody may
// free them through it.
QVector<KImport2D *> libSegments(const KImportPart *part)
{
    return part->import_2d ? *part->import_2d : QVector<KImport2D *>();
}

QByteArray libFileText(const QString &path)
{
    return readTestFile(path);
}

// The visible texts of the panel's labels that hold `text`.
QStringList labelsShowing(const QWidget *panel, const QString &text)
{
    // isVisible() is true just when the label and its ancestors are shown, so the page has to be
    // on show for this to find anything. The search goes through all nested children, not the
    // direct ones alone.
    QStringList shown;
    for (const QLabel *label : panel->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().contains(text))
            shown << label->text();
    }
    return shown;
}

} // namespace

// Tests of the panel against real files below the working directory. A shape is a picture (.svg),
// its variables (.xml) and its program (.lbf), written by LibRig before the panel or table reads
// them. In each test the rig is declared ahead of the widgets, so the widgets are destroyed while
// the core object still exists.
class TstKLibWidget : public QObject
{
    Q_OBJECT

private slots:
    void tableListsWholeShapes();
    void variablesInDocumentOrder_data();
    void variablesInDocumentOrder();
    void outOfRangeNumberIsRefused();
    void linesAndRapidsBecomePartsAndPolylines();
    void arcs_data();
    void arcs();
    void wholeTurnRecord_data();
    void wholeTurnRecord();
    void editReparsesWithEveryValue();
    void addSavesTheValues();
    void unreadVariablesAreNeverWritten();
    void doubleExtensionAndMissingProgram();
    void twoPanelsSaveTheirOwnShapes();
    void showSelectsTheFirstShape_data();
    void showSelectsTheFirstShape();
    void endlessProgramStopsWithItsFault_data();
    void endlessProgramStopsWithItsFault();
};

void TstKLibWidget::tableListsWholeShapes()
{
    LibRig lib;
    const QByteArray vars = LibRig::oneVariable(100, 1);
    const QByteArray prog = "G0 X0 Y0\nG1 X10\n";
    // Written out of order and in mixed case, so that the listing has to sort by itself.
    for (const char *name : {"f", "B", "a", "e", "c"})
        LibRig::writeShape(QString::fromLatin1(name), vars, prog);
    // The picture d.svg.svg names the shape d.
    writeTestFile(QStringLiteral("lib/plates/d.svg.svg"), LibRig::picture());
    writeTestFile(QStringLiteral("lib/plates/d.xml"), vars);
    writeTestFile(QStringLiteral("lib/plates/d.lbf"), prog);
    // Without its program, without its variables, in a folder that is off: not listed.
    LibRig::writeShape(QStringLiteral("g"), vars, QByteArray());
    LibRig::writeShape(QStringLiteral("h"), QByteArray(), prog);
    LibRig::writeShape(QStringLiteral("i"), vars, prog, QStringLiteral("lib/other"));
    LibTableWidget table(nullptr, 5);
    table.resize(420, 300);
    table.fillShapes();
    QStringList names;
    for (const ZelSvgWidget *picture : table.pictures()) {
        names << picture->name();
        QCOMPARE(picture->folder(), QStringLiteral("lib/plates"));
    }
    // The order ignores case: by character code B.svg would come before a.svg. The names keep
    // their full file name, extension included.
    QCOMPARE(names, QStringList({"a.svg", "B.svg", "c.svg", "d.svg.svg", "e.svg", "f.svg"}));
    // Six shapes in five columns need two rows. Cells fill row by row: index 4, e.svg, lands in
    // (0, 4) and index 5, f.svg, in (1, 0), which leaves (1, 1) without a widget.
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.columnCount(), 5);
    QCOMPARE(static_cast<ZelSvgWidget *>(table.cellWidget(0, 4))->name(), QStringLiteral("e.svg"));
    QCOMPARE(static_cast<ZelSvgWidget *>(table.cellWidget(1, 0))->name(), QStringLiteral("f.svg"));
    QVERIFY(!table.cellWidget(1, 1));
    // (420 - 20) / 5 - 2.
    QCOMPARE(table.rowHeight(0), 78);
    QCOMPARE(table.columnWidth(4), 78);
    QCOMPARE(table.pictures().first()->size(), QSize(78, 78));
    QCOMPARE(LibFolders.size(), 2);
    // A refill lists the same again.
    table.fillShapes();
    // Six again and not twelve: filling replaces the pictures of the previous fill.
    QCOMPARE(table.pictures().size(), 6);
}

void TstKLibWidget::variablesInDocumentOrder_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("origin");
    // Where the first name label is expected. The panel measures 413 x 664 in both cases, so the
    // difference comes from the page.
    QTest::newRow("landscape") << QSize(1366, 768) << QPoint(200, 302);
    QTest::newRow("portrait") << QSize(768, 1366) << QPoint(420, 30);
}

void TstKLibWidget::variablesInDocumentOrder()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, origin);
    LibRig lib;
    // The values sit at different depths: two inside an item, one directly below the root. The
    // message text must not leak into the value, the text-value element must not become a
    // variable, and the value without a number is stored as number 0.
    LibRig::writeShape(QStringLiteral("plate"),
                       "<shape>\n"
                       "<item name=\"size\">\n"
                       "<value number=\"100\"><message>Width</message>40</value>\n"
                       "<value number=\"101\"><message>Height</message>20</value>\n"
                       "</item>\n"
                       "<text-value>skipped</text-value>\n"
                       "<value><message>Radius</message>5</value>\n"
                       "</shape>\n",
                       "G0 X0 Y0\nG1 X#100\nG1 Y#101\nG1 X#0\n");
    LibPanelHost host(size);
    KLibWidget &panel = *host.panel;
    panel.setShape(QStringLiteral("lib/plates/plate"));
    QCOMPARE(panel.variables.size(), 3);
    const quint32 numbers[] = {100, 101, 0};
    const double values[] = {40, 20, 5};
    const char *texts[] = {"Width", "Height", "Radius"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(panel.variables.at(i)->number, numbers[i]);
        QCOMPARE(panel.variables.at(i)->value, values[i]);
        QCOMPARE(panel.variables.at(i)->text, QString::fromLatin1(texts[i]));
        QCOMPARE(panel.nameLabels.at(i)->text(), QString::fromLatin1(texts[i]));
        QCOMPARE(panel.valueFields.at(i)->text(), QString::number(values[i]));
        // Rows are 29 apart, with the field 130 to the right of the label and 3 higher. In
        // landscape the third row (i = 2) has its label at (200, 360) and its field at (330, 357).
        QCOMPARE(libFlexRect(&panel, panel.nameLabels.at(i)),
                 QRect(origin.x(), origin.y() + 29 * i, 120, 20));
        QCOMPARE(libFlexRect(&panel, panel.valueFields.at(i)),
                 QRect(origin.x() + 130, origin.y() + 29 * i - 3, 70, 24));
    }
    // The rows stay at their places through a resize.
    panel.resize(400, 600);
    // The offset 55 is 29 * 2 - 3, the same place the loop found for the third field before the
    // resize.
    QCOMPARE(libFlexRect(&panel, panel.valueFields.at(2)),
             QRect(origin.x() + 130, origin.y() + 55, 70, 24));
    // The program saw every value, the unnumbered one as #0.
    QCOMPARE(panel.records->size(), 4);
    QCOMPARE(panel.records->at(1)->end.x, 40.0);
    QCOMPARE(panel.records->at(2)->end.y, 20.0);
    QCOMPARE(panel.records->at(3)->end.x, 5.0);
}

void TstKLibWidget::outOfRangeNumberIsRefused()
{
    LibRig lib;
    // The refused number comes first, which shows that the refusal does not stop the values after
    // it from reaching the program.
    LibRig::writeShape(QStringLiteral("big"),
                       "<shape><value number=\"16000\">7</value>"
                       "<value number=\"100\">3</value></shape>\n",
                       "G0 X0 Y0\nG1 X#100\n");
    // The capture has to exist before setShape(), because the message is written while the shape
    // loads.
    LogCapture log;
    LibPanelHost host;
    host.panel->setShape(QStringLiteral("lib/plates/big"));
    QVERIFY(log.contains(QStringLiteral("CProgram::setVariable(): wrong variable number: 16000")));
    // The panel still lists both variables; it is the program that turns 16000 away. #100 is set
    // all the same and moves X to 3.
    QCOMPARE(host.panel->variables.size(), 2);
    QCOMPARE(host.panel->records->size(), 2);
    QCOMPARE(host.panel->records->at(1)->end.x, 3.0);
}

void TstKLibWidget::linesAndRapidsBecomePartsAndPolylines()
{
    LibRig lib;
    // The rapid to X20 splits the cuts. Lines (0, 0)-(10, 0) and (10, 0)-(10, 10) join into one
    // part; the rapid itself gives no segment, and the last cut starts a second part at (20, 10),
    // with Y kept from before.
    LibRig::writeShape(QStringLiteral("steps"), LibRig::oneVariable(100, 1),
                       "G0 X0 Y0\nG1 X10\nG1 Y10\nG0 X20\nG1 X30\n");
    LibPanelHost host;
    host.panel->setShape(QStringLiteral("lib/plates/steps"));
    PartsOf parts(host.panel->getParts());
    QCOMPARE(parts.parts->size(), 2);
    const KImportPart *lib0 = parts.parts->at(0);
    const KImportPart *cad = parts.parts->at(1);
    // The first part gets the layer "lib" and the one after it "cad", though both come from the
    // same shape.
    QCOMPARE(lib0->layer, QStringLiteral("lib"));
    QCOMPARE(cad->layer, QStringLiteral("cad"));
    QCOMPARE(lib0->path_id, 0);
    QCOMPARE(cad->path_id, 0);
    const QVector<KImport2D *> first = libSegments(lib0);
    QCOMPARE(first.size(), 2);
    // Start x, start y, end x, end y of the three cuts in program order; the parts and the
    // polylines are both held against it.
    const double expected[][4] = {{0, 0, 10, 0}, {10, 0, 10, 10}, {20, 10, 30, 10}};
    const QVector<KImport2D *> second = libSegments(cad);
    QCOMPARE(second.size(), 1);
    const KImport2D *all[] = {first.at(0), first.at(1), second.at(0)};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(all[i]->action, int(KImport2D::Line));
        QCOMPARE(all[i]->start.x, expected[i][0]);
        QCOMPARE(all[i]->start.y, expected[i][1]);
        QCOMPARE(all[i]->end.x, expected[i][2]);
        QCOMPARE(all[i]->end.y, expected[i][3]);
    }
    PolylinesOf lines(host.panel->getPolylines());
    // Polylines are not chained as parts are: the two touching lines share a part but come out as
    // two polylines of one segment, so there are three here against two parts.
    QCOMPARE(lines.lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const KEntityPolyline *line = lines.lines.at(i);
        QCOMPARE(line->name, QStringLiteral("cad"));
        QCOMPARE(line->segments.size(), 1);
        const KEntitySegment *s = line->segments.first();
        QCOMPARE(s->type, int(KEntitySegment::Line));
        QCOMPARE(s->start.x, expected[i][0]);
        QCOMPARE(s->start.y, expected[i][1]);
        QCOMPARE(s->end.x, expected[i][2]);
        QCOMPARE(s->end.y, expected[i][3]);
    }
}

void TstKLibWidget::arcs_data()
{
    QTest::addColumn<QByteArray>("program");
    // The G number of the arc, 2 clockwise and 3 counter-clockwise, which is also the action its
    // part segments must carry.
    QTest::addColumn<int>("type");
    QTest::addColumn<QPointF>("end");
    // One expected bulge for each polyline, so the length of the vector also fixes how many
    // polylines the arc has to give.
    QTest::addColumn<QVector<double>>("bulges");
    // A quarter counter-clockwise about (0, 0): bulge tan(pi / 8).
    QTest::newRow("quarter G3") << QByteArray("G0 X10 Y0\nG3 X0 Y10 I-10 J0\n") << 3
                                << QPointF(0, 10) << QVector<double>{std::tan(M_PI / 8)};
    QTest::newRow("quarter G2") << QByteArray("G0 X10 Y0\nG2 X0 Y-10 I-10 J0\n") << 2
                                << QPointF(0, -10) << QVector<double>{-std::tan(M_PI / 8)};
    // The parser gives a whole turn as three arcs of a third each.
    const double third = std::tan(2 * M_PI / 3 / 4);
    // A third of a turn sweeps 2 * pi / 3, so its bulge is tan(pi / 6), about 0.577. The end point
    // equals the start here, and the centre is what makes it a circle.
    QTest::newRow("circle G2") << QByteArray("G0 X10 Y0\nG2 X10 Y0 I-10 J0\n") << 2
                               << QPointF(10, 0) << QVector<double>{-third, -third, -third};
    QTest::newRow("circle G3") << QByteArray("G0 X10 Y0\nG3 X10 Y0 I-10 J0\n") << 3
                               << QPointF(10, 0) << QVector<double>{third, third, third};
}

void TstKLibWidget::arcs()
{
    QFETCH(QByteArray, program);
    QFETCH(int, type);
    QFETCH(QPointF, end);
    QFETCH(QVector<double>, bulges);
    LibRig lib;
    LibRig::writeShape(QStringLiteral("arc"), LibRig::oneVariable(100, 1), program);
    LibPanelHost host;
    host.panel->setShape(QStringLiteral("lib/plates/arc"));
    PartsOf parts(host.panel->getParts());
    // One part even for the full circle: its three arcs follow on without a rapid between them and
    // so stay in one chain.
    QCOMPARE(parts.parts->size(), 1);
    const QVector<KImport2D *> segments = libSegments(parts.parts->first());
    QVERIFY(!segments.isEmpty());
    // The part model cuts long arcs into pieces: the chain runs from the start to the end.
    QCOMPARE(segments.first()->start.x, 10.0);
    QCOMPARE(segments.first()->start.y, 0.0);
    // End points, centres and radii of arcs are computed, so they are compared within 1e-9; the
    // start comes straight from the program's numbers.
    QVERIFY(std::fabs(segments.last()->end.x - end.x()) < 1e-9);
    QVERIFY(std::fabs(segments.last()->end.y - end.y()) < 1e-9);
    for (const KImport2D *s : segments) {
        QCOMPARE(s->action, type);
        QVERIFY(std::fabs(s->center.x) < 1e-9 && std::fabs(s->center.y) < 1e-9);
        QVERIFY(std::fabs(s->rx - 10) < 1e-9);
        QVERIFY(std::fabs(s->ry - 10) < 1e-9);
    }
    // One polyline an arc.
    PolylinesOf lines(host.panel->getPolylines());
    // Here the count does matter: a quarter gives one polyline and a circle three, while the
    // number of segments in the part is left open above.
    QCOMPARE(lines.lines.size(), bulges.size());
    QList<KEntitySegment *> arcs;
    for (const KEntityPolyline *line : qAsConst(lines.lines)) {
        QCOMPARE(line->segments.size(), 1);
        arcs << line->segments;
    }
    QCOMPARE(arcs.first()->start.x, 10.0);
    QVERIFY(std::fabs(arcs.last()->end.x - end.x()) < 1e-9);
    QVERIFY(std::fabs(arcs.last()->end.y - end.y()) < 1e-9);
    for (int i = 0; i < arcs.size(); ++i) {
        QCOMPARE(arcs.at(i)->type, int(KEntitySegment::Arc));
        // The CAD side holds the sense as +1 or -1, not as the G number used by the part segments.
        QCOMPARE(arcs.at(i)->direction, type == 3 ? 1.0 : -1.0);
        QVERIFY2(std::fabs(arcs.at(i)->bulge - bulges.at(i)) < 1e-9,
                 qPrintable(QString::number(arcs.at(i)->bulge)));
        QVERIFY(std::fabs(arcs.at(i)->radius - 10) < 1e-9);
    }
}

void TstKLibWidget::wholeTurnRecord_data()
{
    QTest::addColumn<int>("direction");
    QTest::newRow("clockwise") << -1;
    QTest::newRow("counter-clockwise") << 1;
}

// A record that ends where it starts (as a program's records may hold it): one arc of the
// circle's radius for the part model, two halves in its sense for the CAD editor, since a whole
// turn has no bulge.
void TstKLibWidget::wholeTurnRecord()
{
    QFETCH(int, direction);
    LibRig lib;
    LibPanelHost host;
    KLibWidget &panel = *host.panel;
    // No shape is set: the record goes straight into the panel's list, so the conversion is tested
    // without the parser, which would have split the circle beforehand.
    auto *rec = new QCmdRec(int(QCmdRec::CodeArc));
    // Start and end are both (10, 5) and the centre is (0, 5), which makes the radius 10.
    rec->start.x = rec->end.x = 10;
    rec->start.y = rec->end.y = 5;
    rec->center.x = 0;
    rec->center.y = 5;
    rec->arcDir = direction;
    panel.records->append(rec);
    PartsOf parts(panel.getParts());
    QCOMPARE(parts.parts->size(), 1);
    const QVector<KImport2D *> segments = libSegments(parts.parts->first());
    QVERIFY(!segments.isEmpty());
    QCOMPARE(segments.first()->action, direction > 0 ? 3 : 2);
    QCOMPARE(segments.first()->start.x, 10.0);
    QVERIFY(std::fabs(segments.last()->end.x - 10) < 1e-9);
    QVERIFY(std::fabs(segments.last()->end.y - 5) < 1e-9);
    QVERIFY(std::fabs(segments.first()->rx - 10) < 1e-9);
    PolylinesOf lines(panel.getPolylines());
    QCOMPARE(lines.lines.size(), 1);
    const QList<KEntitySegment *> &halves = lines.lines.first()->segments;
    // Both halves belong to a single polyline. They meet opposite the start, mirrored through the
    // centre: x = 2 * 0 - 10 = -10, with y still 5.
    QCOMPARE(halves.size(), 2);
    QCOMPARE(halves.at(0)->start.x, 10.0);
    QCOMPARE(halves.at(0)->end.x, -10.0);
    QCOMPARE(halves.at(0)->end.y, 5.0);
    QCOMPARE(halves.at(1)->start.x, -10.0);
    QCOMPARE(halves.at(1)->end.x, 10.0);
    for (const KEntitySegment *half : halves) {
        QCOMPARE(half->direction, double(direction));
        // Half a turn has the bulge tan(pi / 4) = 1, signed by the sense. For a full turn the
        // formula would need tan(pi / 2), which has no finite value.
        QVERIFY(std::fabs(half->bulge - direction) < 1e-9);
        QCOMPARE(half->center.x, 0.0);
        QCOMPARE(half->center.y, 5.0);
    }
}

void TstKLibWidget::editReparsesWithEveryValue()
{
    LibRig lib;
    LibRig::writeShape(QStringLiteral("box"),
                       "<shape><value number=\"100\">40</value>"
                       "<value number=\"101\">20</value></shape>\n",
                       "G0 X0 Y0\nG1 X#100\nG1 Y#101\n");
    LibPanelHost host;
    KLibWidget &panel = *host.panel;
    panel.setShape(QStringLiteral("lib/plates/box"));
    // Stands in for a user's edit: the text is put into the field, then the signal is emitted by
    // hand so that the panel takes the value over and parses again. The signal carries the same
    // text as the field.
    const auto edit = [&panel](int i, const QString &text) {
        KLabel *field = panel.valueFields.at(i);
        field->setText(text);
        emit field->dataChanged(text);
    };
    // Blanks around the number are accepted. The line that uses #101 must still end at 20, because
    // a new parse needs the values of all variables and not just the edited one.
    edit(0, QStringLiteral(" 25 "));
    QCOMPARE(panel.variables.at(0)->value, 25.0);
    QCOMPARE(panel.records->at(1)->end.x, 25.0);
    QCOMPARE(panel.records->at(2)->end.y, 20.0);
    // The earlier edit has to survive this one: X stays 25 and does not fall back to the 40 in the
    // file.
    edit(1, QStringLiteral("7.5"));
    QCOMPARE(panel.records->at(1)->end.x, 25.0);
    QCOMPARE(panel.records->at(2)->end.y, 7.5);
    QCOMPARE(panel.preview->shownProgramName(), QStringLiteral("imported-prglist"));
    QVERIFY(panel.preview->programDrawn());
    // A text that is no number keeps the value; the program is parsed again all the same.
    const QCmdRec *before = panel.records->at(2);
    // The rejected text must not stay on show either: the field goes back to the value in force,
    // 7.5.
    edit(1, QStringLiteral("abc"));
    QCOMPARE(panel.variables.at(1)->value, 7.5);
    QCOMPARE(panel.valueFields.at(1)->text(), QStringLiteral("7.5"));
    QCOMPARE(panel.records->size(), 3);
    QCOMPARE(panel.records->at(2)->end.y, 7.5);
    Q_UNUSED(before);
}

void TstKLibWidget::addSavesTheValues()
{
    LibRig lib;
    // The first value has an upper limit of 50, which the test exceeds on purpose; the second has
    // none.
    LibRig::writeShape(QStringLiteral("box"),
                       "<shape><value number=\"100\" max=\"50\">40</value>"
                       "<value number=\"101\">20</value></shape>\n",
                       "G0 X0 Y0\nG1 X#100\nG1 Y#101\n");
    LibPanelHost host;
    KLibWidget &panel = *host.panel;
    panel.setShape(QStringLiteral("lib/plates/box"));
    // Set on the variable objects directly, past the fields and their signal, so the file can
    // change through nothing but the saving done by getParts().
    panel.variables.at(0)->value = 80;
    panel.variables.at(1)->value = 12;
    PartsOf parts(panel.getParts());
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("lib/plates/box.xml"));
    // The file is written some time after getParts() returns, hence the wait. Looking for 12 first
    // means the new contents are there when the limited value is checked: 80 was asked for and 50
    // is stored.
    QTRY_VERIFY_WITH_TIMEOUT(libFileText(file).contains(">12<"), 10000);
    // The item's limit holds.
    QVERIFY(libFileText(file).contains(">50<"));
    // Loading again reads the saved file, so the limited 50, not the 80 held in the panel before,
    // reaches both the variable and the program.
    panel.setShape(QStringLiteral("lib/plates/box"));
    QCOMPARE(panel.variables.at(0)->value, 50.0);
    QCOMPARE(panel.variables.at(1)->value, 12.0);
    QCOMPARE(panel.records->at(1)->end.x, 50.0);
}

void TstKLibWidget::unreadVariablesAreNeverWritten()
{
    LibRig lib;
    LibPanelHost host;
    // Cut off inside the second element, so the document cannot be parsed as a whole although its
    // first value is complete. Saving what was understood would lose the rest of the user's file.
    const QByteArray broken = "<shape><value number=\"100\">40</value><value";
    LibRig::writeShape(QStringLiteral("broken"), broken, "G0 X0 Y0\nG1 X5\n");
    KLibWidget &panel = *host.panel;
    // Before any shape nothing is saved either: one empty part, no polylines.
    {
        PartsOf parts(panel.getParts());
        QCOMPARE(parts.parts->size(), 1);
        QCOMPARE(parts.parts->first()->layer, QStringLiteral("lib"));
        QVERIFY(libSegments(parts.parts->first()).isEmpty());
        QVERIFY(panel.getPolylines().isEmpty());
    }
    // Asking for the parts would normally save the variables, so it is called here for that effect
    // alone; the braces free the result at once.
    panel.setShape(QStringLiteral("lib/plates/broken"));
    { PartsOf parts(panel.getParts()); }
    // The writer's pass over the library set, here and now.
    lib.rig.core->saveXmlLConfig_thread();
    QCOMPARE(libFileText(QStringLiteral("lib/plates/broken.xml")), broken);
    const QStringList left = QDir(QStringLiteral("lib/plates")).entryList(QDir::Files);
    // The folder must hold just the three files of the shape, in name order; a leftover from an
    // attempted write would show up here.
    QCOMPARE(left, QStringList({"broken.lbf", "broken.svg", "broken.xml"}));
    QVERIFY(!QFileInfo::exists(QStringLiteral("lib/plates/broken")));
}

void TstKLibWidget::doubleExtensionAndMissingProgram()
{
    LibRig lib;
    // The picture a.svg.svg names the shape a; a.svg.xml and a.svg.lbf are not its files.
    writeTestFile(QStringLiteral("lib/plates/a.svg.svg"), LibRig::picture());
    // The right pair leads to 3 and the pair with the doubled extension to 1, so the value and the
    // end point below tell which files were read.
    writeTestFile(QStringLiteral("lib/plates/a.xml"), LibRig::oneVariable(100, 3));
    writeTestFile(QStringLiteral("lib/plates/a.lbf"), "G0 X0 Y0\nG1 X#100\n");
    writeTestFile(QStringLiteral("lib/plates/a.svg.xml"), LibRig::oneVariable(100, 1));
    writeTestFile(QStringLiteral("lib/plates/a.svg.lbf"), "G0 X0 Y0\nG1 X1\n");
    LibPanelHost host;
    KLibWidget &panel = *host.panel;
    panel.shapeTable->fillShapes();
    QCOMPARE(panel.shapeTable->pictures().size(), 1);
    // The slot is called directly with the row and column of the first cell; the name and folder
    // of the shape are then taken from the picture in it.
    panel.selectionChanged(0, 0);
    QCOMPARE(panel.shapeName, QStringLiteral("a"));
    QCOMPARE(panel.shapeFolder, QStringLiteral("lib/plates"));
    QCOMPARE(panel.variables.size(), 1);
    QCOMPARE(panel.variables.first()->value, 3.0);
    QCOMPARE(panel.records->size(), 2);
    QCOMPARE(panel.records->at(1)->end.x, 3.0);
    // An empty cell chooses nothing.
    panel.selectionChanged(3, 3);
    QCOMPARE(panel.shapeName, QStringLiteral("a"));
    // Without its program: no records, one part without segments, no polylines.
    QVERIFY(QFile::remove(QStringLiteral("lib/plates/a.lbf")));
    // The variables still load from their file, but the records of the earlier parse must be
    // dropped; otherwise the panel would go on offering the old geometry.
    panel.setShape(QStringLiteral("lib/plates/a"));
    QCOMPARE(panel.variables.size(), 1);
    QVERIFY(panel.records->isEmpty());
    PartsOf parts(panel.getParts());
    QCOMPARE(parts.parts->size(), 1);
    QCOMPARE(parts.parts->first()->layer, QStringLiteral("lib"));
    QVERIFY(libSegments(parts.parts->first()).isEmpty());
    QVERIFY(panel.getPolylines().isEmpty());
}

void TstKLibWidget::twoPanelsSaveTheirOwnShapes()
{
    LibRig lib;
    LibRig::writeShape(QStringLiteral("a"), LibRig::oneVariable(100, 1), "G0 X0 Y0\nG1 X#100\n");
    LibRig::writeShape(QStringLiteral("b"), LibRig::oneVariable(200, 2), "G0 X0 Y0\nG1 Y#200\n");
    KItemRegistry &registry = lib.rig.core->registry();
    LibPanelHost first;
    // A second panel on the same page and the same core object. Added after the page was shown, it
    // stays hidden, which loading and saving do not depend on.
    auto *second = new KLibWidget(&first.page);
    first.panel->setShape(QStringLiteral("lib/plates/a"));
    second->setShape(QStringLiteral("lib/plates/b"));
    // There is one library document in the registry, and the shape loaded last takes the place;
    // the first panel's document is no longer the registered one.
    QCOMPARE(registry.libraryDocument(), second->shapeDocument);
    // The first panel has to save its own document although the registry holds the second's. Had
    // it saved the registered one, 11 would be missing from a.xml.
    first.panel->variables.first()->value = 11;
    { PartsOf parts(first.panel->getParts()); }
    QTRY_VERIFY_WITH_TIMEOUT(libFileText(QStringLiteral("lib/plates/a.xml")).contains(">11<"), 10000);
    QVERIFY(libFileText(QStringLiteral("lib/plates/b.xml")).contains(">2<"));
    // The same in the other direction, this time through getPolylines(), which saves the values
    // just as getParts() does.
    second->variables.first()->value = 22;
    { PolylinesOf lines(second->getPolylines()); }
    QTRY_VERIFY_WITH_TIMEOUT(libFileText(QStringLiteral("lib/plates/b.xml")).contains(">22<"), 10000);
    QVERIFY(libFileText(QStringLiteral("lib/plates/a.xml")).contains(">11<"));
    // The panel whose document is the library set goes: none is registered, and the writer's
    // pass afterwards touches nothing freed.
    QCOMPARE(registry.libraryDocument(), second->shapeDocument);
    // Deleted ahead of its parent, which Qt allows: the child takes itself off the page's list, so
    // the page does not delete it again.
    delete second;
    // The cast gives both sides of QCOMPARE the same pointer type, which its template needs.
    QCOMPARE(registry.libraryDocument(), static_cast<KXmlConfig *>(nullptr));
    lib.rig.core->saveXmlLConfig();
    lib.rig.core->saveXmlLConfig_thread();
    // A shape loaded again replaces the first panel's document; the old one is gone from it.
    KXmlConfig *old = first.panel->shapeDocument;
    first.panel->setShape(QStringLiteral("lib/plates/a"));
    QVERIFY(registry.libraryDocument() != old);
    QCOMPARE(registry.libraryDocument(), first.panel->shapeDocument);
    // The 11 saved earlier comes back from the file, not from the variable object that was
    // replaced.
    QCOMPARE(first.panel->variables.first()->value, 11.0);
}

void TstKLibWidget::showSelectsTheFirstShape_data()
{
    QTest::addColumn<int>("shapes");
    QTest::addColumn<int>("rows");
    // Seven shapes do not fit into one row of the panel's table and three do, so the choice on
    // show is tested with a full first row and with a partly filled one.
    QTest::newRow("two rows") << 7 << 2;
    QTest::newRow("one row") << 3 << 1;
}

void TstKLibWidget::showSelectsTheFirstShape()
{
    QFETCH(int, shapes);
    QFETCH(int, rows);
    LibRig lib;
    for (int i = 0; i < shapes; ++i)
        LibRig::writeShape(QStringLiteral("s%1").arg(i), LibRig::oneVariable(100, i),
                           "G0 X0 Y0\nG1 X#100\n");
    QWidget page;
    page.resize(1366, 768);
    auto *panel = new KLibWidget(&page);
    // An explicit hide() keeps the panel hidden when its page appears. The later panel->show() is
    // then its first showing, the moment at which it fills the table and chooses a shape.
    panel->hide();
    page.show();
    panel->show();
    QCOMPARE(panel->shapeTable->rowCount(), rows);
    QCOMPARE(panel->shapeName, QStringLiteral("s0"));
    QCOMPARE(panel->variables.size(), 1);
    QCOMPARE(panel->variables.first()->value, 0.0);
    QCOMPARE(panel->preview->shownProgramName(), QStringLiteral("imported-prglist"));
}

void TstKLibWidget::endlessProgramStopsWithItsFault_data()
{
    QTest::addColumn<QByteArray>("program");
    // Jumps without moving, so a limit on the number of records alone would not end it; the
    // executed lines have to be counted.
    QTest::newRow("a line jumping to itself") << QByteArray("N1 GOTO 1\n");
    // Adds records on each round, so here the bound also keeps the list from growing without end.
    QTest::newRow("a loop that cuts")
        << QByteArray("G0 X10 Y5\nN1 G1 X#100 Y5 F2000\nG1 X10 Y#100\nGOTO 1\n");
}

void TstKLibWidget::endlessProgramStopsWithItsFault()
{
    QFETCH(QByteArray, program);
    const QString runaway = CProgram::resultText(CProgram::ParseRunaway);
    LibRig lib;
    LibRig::writeShape(QStringLiteral("loop"), LibRig::oneVariable(100, 40), program);
    LibRig::writeShape(QStringLiteral("box"), LibRig::oneVariable(100, 40),
                       "G0 X0 Y0\nG1 X#100\nG1 Y#100\n");
    LibPanelHost host;
    KLibWidget &panel = *host.panel;
    // In place before the shape is loaded, so that the message of the first parse is counted.
    MessageCollector messages;
    // The load, an edited value and the add each parse the program; each stops at the shape's
    // bound of executed lines (the program's own lines add a hundred each), far below the ten
    // million a job may run.
    panel.setShape(QStringLiteral("lib/plates/loop"));
    const int lines = program.count('\n');
    // With four program lines the bound is 100000 + 100 * 4 = 100400; the one-line program has
    // 100100.
    QVERIFY2(panel.records->size() <= 100000 + 100 * lines,
             qPrintable(QString::number(panel.records->size())));
    // The fault is told in two ways: one visible label in the panel and one message of level 1.
    QCOMPARE(labelsShowing(&panel, runaway).size(), 1);
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY2(messages.texts().first().contains(runaway), qPrintable(messages.texts().first()));

    KLabel *field = panel.valueFields.at(0);
    field->setText(QStringLiteral("25"));
    emit field->dataChanged(QStringLiteral("25"));
    QCOMPARE(panel.variables.at(0)->value, 25.0);
    // Still a single label after the second failed parse: the text is replaced, not added once
    // more. The edited value is kept even though the program did not finish.
    QCOMPARE(labelsShowing(&panel, runaway).size(), 1);
    // What the parse made before it stopped is no shape: nothing to add, the fault told again.
    messages.clear();
    // A null pointer, not an empty vector, is the answer for a faulty shape. It is therefore
    // tested bare and not put into PartsOf, which would dereference it.
    QVERIFY(!panel.getParts());
    QVERIFY(panel.getPolylines().isEmpty());
    QCOMPARE(messages.messages().size(), 2);
    for (const MessageCollector::Message &message : messages.messages())
        QVERIFY(message.text.contains(runaway) && message.level == 1);

    // A shape that parses through shows its preview again.
    panel.setShape(QStringLiteral("lib/plates/box"));
    QCOMPARE(panel.records->size(), 3);
    QVERIFY(labelsShowing(&panel, runaway).isEmpty());
    QVERIFY(panel.parseFault().isEmpty());
    PartsOf parts(panel.getParts());
    QVERIFY(parts.parts && parts.parts->size() == 1);
}

ZEL_TEST(TstKLibWidget)
#include "tst_klibwidget.moc"
