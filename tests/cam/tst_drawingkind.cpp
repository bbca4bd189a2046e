// The reader of a drawing chosen by its file name alone.
#include <cam/drawingkind.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// Runs drawingKindOf over a table of paths: QtTest calls kinds once for each row that kinds_data
// adds. The kind travels as an int column, so the enumerators are converted in the rows.
class TstDrawingKind : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
};

void TstDrawingKind::kinds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::newRow("dxf") << "/jobs/bracket.dxf" << int(DrawingDxf);
    // The extension is looked for inside the name too, not just at its end, so the .plt in the
    // middle outranks the final .dxf.
    QTest::newRow("plt in the name") << "/jobs/a.plt.dxf" << int(DrawingHpgl);
    QTest::newRow("HPGL") << "plate.HPGL" << int(DrawingHpgl);
    QTest::newRow("hpgl") << "/x/plate.hpgl" << int(DrawingHpgl);
    QTest::newRow("PLT") << "PLATE.PLT" << int(DrawingHpgl);
    QTest::newRow("CDR") << "/jobs/b.CDR" << int(DrawingCorelDraw);
    QTest::newRow("cdr") << "b.cdr" << int(DrawingCorelDraw);
    QTest::newRow("plotter before CorelDRAW") << "b.cdr.plt" << int(DrawingHpgl);
    // Mixed case matches neither .cdr nor .CDR and falls through to DXF, the same answer an
    // unknown extension gets.
    QTest::newRow("case-sensitive") << "b.Cdr" << int(DrawingDxf);
    QTest::newRow("anything else") << "drawing.svg" << int(DrawingDxf);
    // The folders do not count.
    QTest::newRow("DXF in a folder x.plt") << "/jobs/x.plt/drawing.dxf" << int(DrawingDxf);
    QTest::newRow("DXF in a folder y.CDR") << "y.CDR/drawing.dxf" << int(DrawingDxf);
    QTest::newRow("plotter file in a folder x.cdr") << "/x.cdr/p.plt" << int(DrawingHpgl);
}

void TstDrawingKind::kinds()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    QCOMPARE(drawingKindOf(path), kind);
}

ZEL_TEST(TstDrawingKind)

#include "tst_drawingkind.moc"
