// The CAM page's nesting toolbar on a real core object (kerf 1, lead size 8, distance 0.2, the
// sheet 400 x 200), the page shown at 1366 x 768: the entries with their fallbacks and
// minimums reaching "cnc-cfg-nesting", the rotation buttons, the displays' clamps, the places
// of both orientations and the skins' captions over the fields; real nesting runs with fixed seeds: one run at a time, none without
// parts, the spinner and the bar, the plate nested four times with the sequence made anew,
// the busy project during a run, the page deleted during one; and the strip on the factory
// profile nesting two rectangles on its sheet.
#include "../cam/overlapcheck.h"
#include "../cam/partbuilders.h"
#include "canvasrig.h"
#include "importrig.h"

#include <cam/dxf/kdxf.h>
#include <cam/importlayers.h>
#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/kprojectrun.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cam/nest/knest.h>
#include <cadcam/camarea.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <screen/klabel.h>
#include <screen/kqwertydialog.h>
#include <screen/kprogressbar.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgdisplay.h>
#include <screen/kxbutton.h>
#include <support/debugcollector.h>
#include <support/paintcounter.h>
#include <support/zeltestregistry.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTimerEvent>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

// A text entered in a field as its keypad enters it: shown, then reported.
void typeNest(KLabel *field, const QString &text)
{
    field->setText(text);
    emit field->dataChanged(text);
}

QRectF nestBox(const KImportPart *part)
{
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    part->fillBound(&lo, &hi);
    return QRectF(lo, hi);
}

// The outline of a part made of straight segments, in drawing order.
overlapcheck::Loop nestOutline(const KImportPart *part)
{
    overlapcheck::Loop loop;
    for (const KImport2D *s : *part->import_2d) {
        if (loop.isEmpty())
            loop.append(QPointF(s->start.x, s->start.y));
        loop.append(QPointF(s->end.x, s->end.y));
    }
    return loop;
}

// A w x h rectangle from (x, 0): parts at one place would be taken for duplicates.
KImportPart *nestRectangle(double w, double h, double x = 0)
{
    return polygonOf({{x, 0}, {x + w, 0}, {x + w, h}, {x, h}});
}

// The parts of the plate drawing (a 100 x 50 outline with a hole of radius 10), read afresh.
QVector<KImportPart *> *plateParts()
{
    KDxf walker;
    if (!walker.openDxf(QDir::cleanPath(QStringLiteral(ZEL_TEST_DATA "/../../cam/data/dxf/plate.dxf"))))
        return nullptr;
    QStringList layers = cdrLayers();
    return createPartList(&layers, 0.0001, true);
}

bool runEnded(UCAM &page)
{
    if (!page.projectRun)
        return !KCamProject::projectBusy();
    QSignalSpy ended(page.projectRun, &KProjectRun::ended);
    return ended.wait(60000) && !KCamProject::projectBusy() && !page.projectRun;
}

// Waits for the page's nesting run to end and for the page to release it.
bool nestEnded(UCAM &page)
{
    if (!page.nestRun)
        return false;
    QSignalSpy done(page.nestRun, &KNest::finished);
    return done.wait(120000) && !page.nestRun && !KCamProject::projectBusy();
}

// The first part nearest by 4 |dx| + |dy| to `anchor` among `parts` from `from` on.
int nearestFrom(const QVector<KImportPart *> &parts, int from, QPointF anchor)
{
    int best = from;
    double bestDistance = 1e300;
    for (int i = from; i < parts.size(); ++i) {
        const QPointF c = nestBox(parts.at(i)).center();
        const double d = 4 * std::abs(c.x() - anchor.x()) + std::abs(c.y() - anchor.y());
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}


// A text of a strip skin: its start, its baseline and its font size, in the skin's units.
struct NestingSkinCaption {
    QString text;
    double x = 0.0;
    double y = 0.0;
    double size = 0.0;
};

// The texts of a skin file of the source tree and the width of its view box.
QVector<NestingSkinCaption> nestingSkinCaptions(const QString &skin, double *viewWidth)
{
    QFile file(QDir::cleanPath(QStringLiteral(ZEL_TEST_DATA "/../../../resources/art/"
                                              "buttons-no-theme/") +
                               skin + QStringLiteral(".svg")));
    QVector<NestingSkinCaption> captions;
    if (!file.open(QIODevice::ReadOnly))
        return captions;
    QXmlStreamReader xml(&file);
    QVector<double> sizes{0.0};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() != QLatin1String("text"))
            sizes.removeLast();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("svg"))
            *viewWidth = a.value(QLatin1String("viewBox")).toString().split(' ').value(2).toDouble();
        const double size = a.hasAttribute(QLatin1String("font-size"))
                                ? a.value(QLatin1String("font-size")).toDouble()
                                : sizes.last();
        if (xml.name() != QLatin1String("text")) {
            sizes.append(size);
            continue;
        }
        NestingSkinCaption caption;
        caption.x = a.value(QLatin1String("x")).toDouble();
        caption.y = a.value(QLatin1String("y")).toDouble();
        caption.size = size;
        caption.text = xml.readElementText();
        captions.append(caption);
    }
    return captions;
}
} // namespace

class TstUCAMNesting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void entries_data();
    void entries();
    void entriesRepaint();
    void rotationsFromConfig();
    void refreshClamps();
    void placesForOrientation();
    void captionsOverTheFields_data();
    void captionsOverTheFields();
    void startWithoutParts();
    void oneRunAtATime();
    void spinnerAndProgress();
    void plateNestedFourTimes();
    void busyDuringRun_data();
    void busyDuringRun();
    void pageDeletedDuringRun();
    void keypadsNameTheirValues();

private:
    void makePage();
    // `n` 40 x 20 rectangles in the project through a given-parts run.
    bool addRectangles(int n);

    std::unique_ptr<CanvasScope> m_scope;
    std::unique_ptr<QWidget> m_window;
    UCAM *m_page = nullptr;
};

void TstUCAMNesting::initTestCase()
{
    m_scope = std::make_unique<CanvasScope>();
    m_scope->loadPageProfile();
}

void TstUCAMNesting::makePage()
{
    m_window.reset();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1366, 768);
    m_page = new UCAM(m_window.get(), nullptr);
    m_page->nestSeed = 5;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TstUCAMNesting::init()
{
    m_scope->reset();
    m_scope->core->xml_cfg.nest_sheet_x = 400.0;
    m_scope->core->xml_cfg.nest_sheet_y = 200.0;
    m_scope->core->xml_cfg.nest_distance = 0.2;
    m_scope->core->setGVariable(8750, 0);
    m_scope->core->setGVariable(8751, 0);
    NestConfig = knest_config_t();
    makePage();
    QCOMPARE(m_page->size(), QSize(1366, 768));
}

void TstUCAMNesting::cleanup()
{
    if (m_page && m_page->nestRun)
        nestEnded(*m_page);
    if (m_page && m_page->projectRun)
        runEnded(*m_page);
    KCamProject::clearBusy();
    m_window.reset();
    m_page = nullptr;
    clearUndoLists();
    ProjectChanged.store(false);
    NestConfig = knest_config_t();
}

void TstUCAMNesting::cleanupTestCase()
{
    m_scope.reset();
}

bool TstUCAMNesting::addRectangles(int n)
{
    CanvasParts given;
    for (int i = 0; i < n; ++i)
        given.add(nestRectangle(40, 20, 50.0 * i));
    m_page->addToProject(&given.list);
    return m_page->projectRun && runEnded(*m_page) && UCAM::Parts && UCAM::Parts->size() == n;
}

void TstUCAMNesting::entries_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("stored");
    QTest::newRow("sheet X below 1") << "sheet_x" << "0.5" << "1" << 1.0;
    QTest::newRow("sheet X no number") << "sheet_x" << "x" << "40" << 40.0;
    QTest::newRow("sheet X taken") << "sheet_x" << " 250.5 " << " 250.5 " << 250.5;
    QTest::newRow("sheet Y below 1") << "sheet_y" << "-3" << "1" << 1.0;
    QTest::newRow("sheet Y no number") << "sheet_y" << "inf" << "40" << 40.0;
    QTest::newRow("distance below 0.01") << "distance" << "0.001" << "0.01" << 0.01;
    QTest::newRow("distance empty") << "distance" << "" << "0.25" << 0.25;
    QTest::newRow("distance taken") << "distance" << "1.5" << "1.5" << 1.5;
}

// Each entry shows the value used, stores it in the core object and in "cnc-cfg-nesting".
void TstUCAMNesting::entries()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    UCAM &page = *m_page;
    ZelCNC &core = *m_scope->core;
    KLabel *display = field == QLatin1String("sheet_x")   ? page.sheetXDisplay
                      : field == QLatin1String("sheet_y") ? page.sheetYDisplay
                                                          : page.nestDistanceDisplay;
    typeNest(display, typed);
    QCOMPARE(display->text(), shown);
    const double value = field == QLatin1String("sheet_x")   ? core.xml_cfg.nest_sheet_x
                         : field == QLatin1String("sheet_y") ? core.xml_cfg.nest_sheet_y
                                                             : core.xml_cfg.nest_distance;
    QCOMPARE(value, stored);
    KXmlItem *item = core.getItem(QStringLiteral("cnc-cfg-nesting"));
    QVERIFY(item);
    QCOMPARE(item->attribute(field).toDouble(), stored);
    // The other two values are written as they are.
    if (field != QLatin1String("distance"))
        QCOMPARE(item->attribute(QStringLiteral("distance")).toDouble(), 0.2);
    else
        QCOMPARE(item->attribute(QStringLiteral("sheet_x")).toDouble(), 400.0);
}

// The sheet entries repaint the canvas (the sheet's outline changes); the distance does not.
void TstUCAMNesting::entriesRepaint()
{
    UCAM &page = *m_page;
    int paints = 0;
    PaintCounter counter(&paints);
    QTRY_VERIFY(!page.camArea->isHidden());
    QApplication::processEvents();
    page.camArea->installEventFilter(&counter);
    typeNest(page.nestDistanceDisplay, QStringLiteral("0.5"));
    QApplication::processEvents();
    QApplication::processEvents();
    QCOMPARE(paints, 0);
    typeNest(page.sheetXDisplay, QStringLiteral("300"));
    QTRY_VERIFY(paints > 0);
    paints = 0;
    typeNest(page.sheetYDisplay, QStringLiteral("x"));
    QTRY_VERIFY(paints > 0);
}

// A count of 5 in NestConfig when the strip is built: the 4 button lit and the count 4; the
// 12 button then lights alone and sets 12.
void TstUCAMNesting::rotationsFromConfig()
{
    NestConfig.rotationCount = 5;
    makePage();
    UCAM &page = *m_page;
    QCOMPARE(NestConfig.rotationCount, 4);
    QCOMPARE(page.rotationButtons[0]->value, 1.0);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(page.rotationButtons[i]->value, 0.0);
    pressButton(page.nestingButton);
    QVERIFY(page.nestingToolbar->isVisible());
    pressButton(page.rotationButtons[2]);
    QCOMPARE(NestConfig.rotationCount, 12);
    const double lit[4] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(page.rotationButtons[i]->value, lit[i]);
    pressButton(page.rotationButtons[3]);
    QCOMPARE(NestConfig.rotationCount, 16);
    QCOMPARE(page.rotationButtons[3]->value, 1.0);
    QCOMPARE(page.rotationButtons[2]->value, 0.0);
    // A count of 8 is kept by a new strip.
    NestConfig.rotationCount = 8;
    makePage();
    QCOMPARE(NestConfig.rotationCount, 8);
    QCOMPARE(m_page->rotationButtons[1]->value, 1.0);
    QCOMPARE(m_page->rotationButtons[0]->value, 0.0);
}

// Building the strip shows the values raised to the minimums and keeps the core's (a sheet of
// 0 is none); opening it raises a core sheet side below 1 and a distance below 0.01.
void TstUCAMNesting::refreshClamps()
{
    ZelCNC &core = *m_scope->core;
    core.xml_cfg.nest_sheet_x = 0.3;
    core.xml_cfg.nest_sheet_y = 123.45;
    core.xml_cfg.nest_distance = 0.001;
    makePage();
    UCAM &page = *m_page;
    QCOMPARE(page.sheetXDisplay->text(), QStringLiteral("1.0"));
    QCOMPARE(double(core.xml_cfg.nest_sheet_x), 0.3);
    QCOMPARE(double(core.xml_cfg.nest_distance), 0.001);
    pressButton(page.nestingButton);
    QVERIFY(page.nestingToolbar->isVisible());
    QVERIFY(page.camArea->showSheet);
    QCOMPARE(double(core.xml_cfg.nest_sheet_x), 1.0);
    QCOMPARE(double(core.xml_cfg.nest_sheet_y), 123.45);
    QCOMPARE(double(core.xml_cfg.nest_distance), 0.01);
    QCOMPARE(page.sheetXDisplay->text(), QStringLiteral("1.0"));
    QCOMPARE(page.sheetYDisplay->text(), QStringLiteral("123.5"));
    QCOMPARE(page.nestDistanceDisplay->text(), QStringLiteral("0.0"));
    // Spinner and bar stay hidden with the strip open.
    QVERIFY(page.nestSpinner->isHidden());
    QVERIFY(page.nestProgress->isHidden());
}

// The strip's skin and place in landscape and portrait; its children at their places.
void TstUCAMNesting::placesForOrientation()
{
    UCAM &page = *m_page;
    int x = 0, y = 0, w = 0, h = 0;
    QVERIFY(page.getFlexData(page.nestingToolbar, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(413, 64, 905, 70));
    QCOMPARE(page.nestingToolbar->baseWidth, 905);
    QVERIFY(page.nestingToolbar->getFlexData(page.rotationButtons[2], x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(378, 25, 36, 36));
    QVERIFY(page.nestingToolbar->getFlexData(page.nestButton, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(580, 27, 97, 27));
    QVERIFY(page.nestingToolbar->getFlexData(page.nestDistanceDisplay, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(220, 29, 60, 22));
    QVERIFY(page.nestingToolbar->getFlexData(page.nestProgress, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(710, 27, 100, 27));
    page.setFixedSize(768, 1366);
    QTRY_COMPARE(page.size(), QSize(768, 1366));
    QVERIFY(page.getFlexData(page.nestingToolbar, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(20, 48, 748, 70));
    QCOMPARE(page.nestingToolbar->baseWidth, 748);
    QVERIFY(page.nestingToolbar->getFlexData(page.nestSpinner, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(680, 27, 27, 27));
    page.setFixedSize(1366, 768);
    QTRY_COMPARE(page.size(), QSize(1366, 768));
    QVERIFY(page.getFlexData(page.nestingToolbar, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(413, 64, 905, 70));
}

void TstUCAMNesting::captionsOverTheFields_data()
{
    QTest::addColumn<QSize>("pageSize");
    QTest::addColumn<QString>("skin");
    QTest::newRow("landscape") << QSize(1366, 768) << "ucad/skin-nesting-bar";
    QTest::newRow("portrait") << QSize(768, 1366) << "ucad/skin-nesting-bar-v";
}

// The strip's skin names its three fields: each caption starts over its field, its baseline a
// few units above the field's top, and it ends before the next control begins. The skin is
// drawn over the strip's whole base size, so its units are scaled by the base width over the
// skin's view box width.
void TstUCAMNesting::captionsOverTheFields()
{
    QFETCH(QSize, pageSize);
    QFETCH(QString, skin);
    UCAM &page = *m_page;
    page.setFixedSize(pageSize);
    QTRY_COMPARE(page.size(), pageSize);
    double viewWidth = 0.0;
    const QVector<NestingSkinCaption> captions = nestingSkinCaptions(skin, &viewWidth);
    QVERIFY(viewWidth > 0.0);
    const double scale = page.nestingToolbar->baseWidth / viewWidth;

    const struct {
        KLabel *field;
        const char *caption;
    } fields[] = {{page.sheetXDisplay, "SHEET WIDTH"},
                  {page.sheetYDisplay, "SHEET HEIGHT"},
                  {page.nestDistanceDisplay, "DISTANCE"}};
    // What follows the last field: the first rotation button.
    int x = 0, y = 0, w = 0, h = 0;
    QVERIFY(page.nestingToolbar->getFlexData(page.rotationButtons[0], x, y, w, h));
    const int afterLast = x;
    for (size_t i = 0; i < 3; ++i) {
        QVERIFY(page.nestingToolbar->getFlexData(fields[i].field, x, y, w, h));
        const QRect field(x, y, w, h);
        int next = afterLast;
        if (i + 1 < 3) {
            QVERIFY(page.nestingToolbar->getFlexData(fields[i + 1].field, x, y, w, h));
            next = x;
        }
        const auto found = std::find_if(captions.begin(), captions.end(), [&](const auto &c) {
            return c.text == QLatin1String(fields[i].caption);
        });
        QVERIFY2(found != captions.end(), fields[i].caption);
        const double left = found->x * scale;
        QVERIFY2(left >= field.left() && left < field.left() + field.width() / 2.0,
                 qPrintable(QStringLiteral("%1 starts at %2").arg(found->text).arg(left)));
        QVERIFY2(found->y < field.top() && found->y >= field.top() - 8,
                 qPrintable(QStringLiteral("%1 on %2").arg(found->text).arg(found->y)));
        QFont font(QStringLiteral("sans-serif"));
        font.setPixelSize(int(found->size));
        font.setBold(true);
        const double right = (found->x + QFontMetricsF(font).horizontalAdvance(found->text)) * scale;
        QVERIFY2(right < next,
                 qPrintable(QStringLiteral("%1 ends at %2").arg(found->text).arg(right)));
    }
}

// Without a project, and with an empty one, the nest button starts nothing.
void TstUCAMNesting::startWithoutParts()
{
    UCAM &page = *m_page;
    QVERIFY(!UCAM::Parts);
    DebugCollector log;
    pressButton(page.nestButton);
    QVERIFY(DebugCollector::lines().contains(QStringLiteral("UCAM::slotNesting()")));
    QCOMPARE(page.nestRun, nullptr);
    UCAM::Parts = new QVector<KImportPart *>;
    page.startNest();
    QCOMPARE(page.nestRun, nullptr);
    QCOMPARE(page.nestTimer(), -1);
    QVERIFY(!KCamProject::projectBusy());
    QVERIFY(page.nestSpinner->isHidden());
}

// A second press during a run writes the line and leaves the first run alone; a press during
// a worker run writes the gate's line.
void TstUCAMNesting::oneRunAtATime()
{
    QVERIFY(addRectangles(2));
    UCAM &page = *m_page;
    pressButton(page.nestButton);
    QPointer<KNest> first = page.nestRun;
    QVERIFY(first);
    const int timer = page.nestTimer();
    QVERIFY(timer != -1);
    QVERIFY(KCamProject::projectBusy());
    {
        DebugCollector log;
        pressButton(page.nestButton);
        QVERIFY(DebugCollector::lines().contains(QStringLiteral("Nesting is running, exit")));
    }
    QCOMPARE(page.nestRun, first.data());
    QCOMPARE(page.nestTimer(), timer);
    QVERIFY(nestEnded(page));
    QTRY_VERIFY(first.isNull());

    // A worker run holds the gate: the nesting is refused with the gate's line.
    CanvasParts more;
    more.add(nestRectangle(10, 10));
    page.addToProject(&more.list);
    QVERIFY(page.projectRun);
    {
        DebugCollector log;
        page.startNest();
        QVERIFY(DebugCollector::lines().contains(
            QStringLiteral("UCAM::startNest() is not done: the project is busy with %1")
                .arg(KCamProject::busyWith())));
    }
    QCOMPARE(page.nestRun, nullptr);
    QVERIFY(runEnded(page));
}

// During a run the spinner and the bar show; the bar starts at 0 and follows the run; each
// tick of the spinner's timer moves it one frame on, wrapping after 11, a tick of the wait
// box's timer moves the wait clock instead.
void TstUCAMNesting::spinnerAndProgress()
{
    QVERIFY(addRectangles(2));
    UCAM &page = *m_page;
    pressButton(page.nestingButton);
    page.nestProgress->setIntProgress(55);
    pressButton(page.nestButton);
    QVERIFY(page.nestRun);
    QVERIFY(page.nestSpinner->isVisible());
    QVERIFY(page.nestProgress->isVisible());
    QCOMPARE(page.nestProgress->value(), 0);
    QCOMPARE(page.nestSpinner->lastValue, 0.0);
    const auto tick = [&page](int id) {
        QTimerEvent event(id);
        QCoreApplication::sendEvent(&page, &event);
    };
    for (int i = 1; i <= 11; ++i) {
        tick(page.nestTimer());
        QCOMPARE(page.nestSpinner->lastValue, double(i));
    }
    tick(page.nestTimer());
    QCOMPARE(page.nestSpinner->lastValue, 0.0);
    tick(page.nestTimer());
    QCOMPARE(page.nestSpinner->lastValue, 1.0);

    page.showWaitBox();
    QVERIFY(page.waitTimerId != 0);
    const int clock = page.waitClockValue;
    tick(page.waitTimerId);
    QCOMPARE(page.waitClockValue, (clock + 1) % 12);
    QCOMPARE(page.nestSpinner->lastValue, 1.0);
    page.hideWaitBox();

    page.updateNestProgress(37);
    QCOMPARE(page.nestProgress->value(), 37);
    QVERIFY(nestEnded(page));
    QVERIFY(page.nestSpinner->isHidden());
    QVERIFY(page.nestProgress->isHidden());
    QCOMPARE(page.nestTimer(), -1);
}

// The plate added four times, nested on the 400 x 200 sheet: all four inside it, apart; the
// sequence made anew in nearest-neighbour order from the origin, with the external leads at
// the moved parts; the canvas holding the parts; the run released.
void TstUCAMNesting::plateNestedFourTimes()
{
    UCAM &page = *m_page;
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<QVector<KImportPart *>> plate(plateParts());
        QVERIFY(plate && !plate->isEmpty());
        page.addToProject(plate.get());
        QVERIFY(runEnded(page));
        qDeleteAll(*plate);
    }
    QCOMPARE(UCAM::Parts->size(), 4);
    pressButton(page.nestingButton);
    pressButton(page.nestButton);
    QVERIFY(page.nestRun);
    QVERIFY(nestEnded(page));

    QCOMPARE(UCAM::Parts->size(), 4);
    QVector<overlapcheck::Shape> shapes;
    for (const KImportPart *part : qAsConst(*UCAM::Parts)) {
        const QRectF box = nestBox(part);
        QVERIFY2(box.left() >= 0 && box.top() >= 0 && box.right() <= 400 && box.bottom() <= 200,
                 qPrintable(QString::asprintf("%g %g %g %g", box.left(), box.top(),
                                              box.right(), box.bottom())));
        shapes.append({nestOutline(part), {}});
    }
    for (int i = 0; i < shapes.size(); ++i)
        for (int j = i + 1; j < shapes.size(); ++j)
            QVERIFY2(!overlapcheck::overlap(shapes[i], shapes[j], 1e-6),
                     qPrintable(QStringLiteral("%1 and %2 overlap").arg(i).arg(j)));

    // Nearest neighbours from the origin, by 4 |dx| + |dy| between box centres.
    QPointF anchor(0, 0);
    for (int i = 0; i < UCAM::Parts->size(); ++i) {
        QCOMPARE(nearestFrom(*UCAM::Parts, i, anchor), i);
        anchor = nestBox(UCAM::Parts->at(i)).center();
    }
    // Each part's outline and hole, in part order, each with its lead at the moved part.
    QCOMPARE(SequenceList.size(), 8);
    for (int i = 0; i < SequenceList.size(); ++i) {
        const KSequencePart *entry = SequenceList.at(i);
        QVERIFY(entry->part && entry->path && entry->lead);
        const QRectF box = nestBox(UCAM::Parts->at(i / 2));
        QVERIFY(box.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(nestBox(entry->part)));
        const QRectF near = box.adjusted(-10, -10, 10, 10);
        QVERIFY2(near.contains(entry->lead->x0, entry->lead->y0),
                 qPrintable(QString::asprintf("lead %d at %g %g", i, entry->lead->x0,
                                              entry->lead->y0)));
    }
    QVERIFY(!ProjectChanged.load());
    QCOMPARE(page.camArea->parts, UCAM::Parts);
    QCOMPARE(page.nestRun, nullptr);
    QCOMPARE(page.nestTimer(), -1);
    QVERIFY(page.nestSpinner->isHidden());
    QVERIFY(page.nestProgress->isHidden());
    QVERIFY(!KCamProject::projectBusy());
}

void TstUCAMNesting::busyDuringRun_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("delete") << "delete";
    QTest::newRow("new project") << "new project";
    QTest::newRow("settings apply") << "settings apply";
    QTest::newRow("bridge") << "bridge";
}

// During a run a delete and a bridge do nothing but their lines, New project and a settings
// apply wait; after it they act.
void TstUCAMNesting::busyDuringRun()
{
    QFETCH(QString, operation);
    QVERIFY(addRectangles(2));
    UCAM &page = *m_page;
    pressButton(page.nestButton);
    QVERIFY(page.nestRun);
    KImportPart *first = UCAM::Parts->first();
    {
        DebugCollector log;
        if (operation == QLatin1String("delete")) {
            page.camArea->appendSelectedParts(first, false);
            page.deleteSelectedParts();
            QVERIFY(DebugCollector::lines().contains(
                QStringLiteral("UCAM::deleteSelectedParts() is not done: the project is busy "
                               "with UCAM::startNest()")));
        } else if (operation == QLatin1String("new project")) {
            page.slotNewProject();
            QVERIFY(page.NewProjectTimer.isActive());
        } else if (operation == QLatin1String("settings apply")) {
            page.applyProjectSettings();
            QVERIFY(page.ApplySettingsTimer.isActive());
            QCOMPARE(page.projectRun, nullptr);
        } else {
            page.testBridge(0, 0, 10, 10);
            QVERIFY(!DebugCollector::lines().isEmpty());
        }
    }
    QCOMPARE(UCAM::Parts->size(), 2);
    QVERIFY(UCAM::Parts->contains(first));
    QVERIFY(nestEnded(page));

    if (operation == QLatin1String("delete")) {
        page.camArea->selection.clear();
        page.camArea->appendSelectedParts(first, false);
        page.deleteSelectedParts();
        QCOMPARE(UCAM::Parts->size(), 1);
        QVERIFY(!UCAM::Parts->contains(first));
    } else if (operation == QLatin1String("new project")) {
        QTRY_VERIFY_WITH_TIMEOUT(!page.NewProjectTimer.isActive(), 10000);
        QVERIFY(UCAM::Parts->isEmpty());
    } else if (operation == QLatin1String("settings apply")) {
        // The retry starts the re-processing run once the nesting has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!page.ApplySettingsTimer.isActive(), 10000);
        QVERIFY(runEnded(page));
        QCOMPARE(UCAM::Parts->size(), 2);
    }
}

// Deleting the page during a run stops the run and joins its workers; the gate is free.
void TstUCAMNesting::pageDeletedDuringRun()
{
    QVERIFY(addRectangles(3));
    pressButton(m_page->nestButton);
    QPointer<KNest> run = m_page->nestRun;
    QVERIFY(run);
    m_window.reset();
    m_page = nullptr;
    QVERIFY(run.isNull());
    QVERIFY(!KCamProject::projectBusy());
    QVERIFY(!UCAM::Parts);
}

// The strip's fields pressed as the operator presses them: the keypad says which value it
// edits and offers the value shown; a second field pressed while it is open opens nothing
// over it, and the typed value goes to the field the keypad was opened for. Every field of
// the page that opens the keypad names its value.
void TstUCAMNesting::keypadsNameTheirValues()
{
    UCAM &page = *m_page;
    ZelCNC &core = *m_scope->core;
    const auto shownKeypads = [] {
        int n = 0;
        for (QWidget *w : QApplication::allWidgets())
            n += qobject_cast<KQwertyDialog *>(w) && w->isVisible() ? 1 : 0;
        return n;
    };
    pressButton(page.nestingButton);
    QVERIFY(page.sheetXDisplay->isVisible());
    QTest::mouseClick(page.sheetXDisplay, Qt::LeftButton);
    QPointer<KQwertyDialog> keypad = KQwertyDialog::openDialog();
    QVERIFY(keypad);
    QCOMPARE(keypad->message(), QStringLiteral("Sheet width"));
    QCOMPARE(keypad->text(), QStringLiteral("400.0"));

    QTest::mouseClick(page.sheetYDisplay, Qt::LeftButton);
    QCOMPARE(shownKeypads(), 1);
    QCOMPARE(KQwertyDialog::openDialog(), keypad.data());
    QCOMPARE(keypad->message(), QStringLiteral("Sheet width"));
    QVERIFY(!page.sheetYDisplay->editing);
    keypad->inputLine()->setText(QStringLiteral("1250"));
    QTest::keyClick(keypad.data(), Qt::Key_Enter);
    QCOMPARE(core.xml_cfg.nest_sheet_x, 1250.0);
    QCOMPARE(core.xml_cfg.nest_sheet_y, 200.0);
    QVERIFY(!KQwertyDialog::openDialog());

    // Closed, the next field opens its own.
    QTest::mouseClick(page.sheetYDisplay, Qt::LeftButton);
    keypad = KQwertyDialog::openDialog();
    QVERIFY(keypad);
    QCOMPARE(keypad->message(), QStringLiteral("Sheet height"));
    QCOMPARE(keypad->text(), QStringLiteral("200.0"));
    QTest::keyClick(keypad.data(), Qt::Key_Escape);
    QTRY_VERIFY(!keypad);
    QVERIFY(!page.sheetYDisplay->editing);
    QTest::mouseClick(page.nestDistanceDisplay, Qt::LeftButton);
    keypad = KQwertyDialog::openDialog();
    QVERIFY(keypad);
    QCOMPARE(keypad->message(), QStringLiteral("Distance between parts"));
    QTest::keyClick(keypad.data(), Qt::Key_Escape);
    QTRY_VERIFY(!keypad);

    // The strips, the layer settings and the project settings popup.
    int fields = 0;
    for (KLabel *field : page.findChildren<KLabel *>()) {
        if (field->readOnly || field->kind != KLabel::kind_bdisplay)
            continue;
        ++fields;
        QVERIFY2(!field->caption().isEmpty(),
                 qPrintable(field->parent()->metaObject()->className() + QStringLiteral(" ") +
                            QString::number(field->x()) + QStringLiteral(",") +
                            QString::number(field->y())));
    }
    QVERIFY(fields >= 18);
}

// The strip on the factory profile: the start values shown, two 40 x 20 rectangles nested on
// its 100 x 50 sheet.
class TstUCAMNestingFactory : public QObject
{
    Q_OBJECT

private slots:
    void factoryStrip();
};

void TstUCAMNestingFactory::factoryStrip()
{
    ProfileRig rig(
        QStringLiteral("default"),
        QDir::cleanPath(QStringLiteral(ZEL_TEST_DATA "/../../../resources/profiles/default")));
    QVERIFY(rig.files > 0);
    auto core = std::make_unique<TestCore>();
    core->loadXMLs();
    NestConfig = knest_config_t();
    {
        QWidget window;
        window.resize(1366, 768);
        auto *page = new UCAM(&window, nullptr);
        page->nestSeed = 3;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        pressButton(page->nestingButton);
        // The table's plate and a distance with room for a lead of 5 beside each part.
        QCOMPARE(page->sheetXDisplay->text(), QStringLiteral("1250.0"));
        QCOMPARE(page->sheetYDisplay->text(), QStringLiteral("2500.0"));
        QCOMPARE(page->nestDistanceDisplay->text(), QStringLiteral("8.0"));
        CanvasParts given;
        given.add(nestRectangle(40, 20));
        given.add(nestRectangle(40, 20, 50));
        page->addToProject(&given.list);
        QVERIFY(runEnded(*page));
        QCOMPARE(UCAM::Parts->size(), 2);
        pressButton(page->nestButton);
        QVERIFY(nestEnded(*page));
        for (const KImportPart *part : qAsConst(*UCAM::Parts)) {
            const QRectF box = nestBox(part);
            QVERIFY2(box.left() >= 0 && box.top() >= 0 && box.right() <= 1250 &&
                         box.bottom() <= 2500,
                     qPrintable(QString::asprintf("%g %g %g %g", box.left(), box.top(),
                                                  box.right(), box.bottom())));
        }
        QVERIFY(!nestBox(UCAM::Parts->at(0)).intersects(nestBox(UCAM::Parts->at(1))));
    }
    clearUndoLists();
    clearSequence();
    core.reset();
}

ZEL_TEST(TstUCAMNesting)
ZEL_TEST(TstUCAMNestingFactory)
#include "tst_ucam_nesting.moc"
