// The CAM page's lead toolbar and the canvas's lead editing on a real core object: the plate
// (100 x 50 with a round hole of radius 10) imported with kerf 1 and lead size 8, its leads
// made by the project run, picked by clicks in mode 3 with the lead strip open. The fields and
// buttons mirroring the picked lead and the project defaults, the length steps and typed
// lengths, leads from the centre, the centre style only on holes, two picks, re-anchoring, the
// drag, the wheel, the busy gate and the toolbar's places; and the road on the factory profile.
#include "cadcamrig.h"
#include "canvasrig.h"

#include <cam/kprojectrun.h>
#include <cam/kundorecord.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/kprojectsettings.h>
#include <cadcam/ucadcam.h>
#include <cadcam/ucam.h>
#include <core/numeric.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/debugcollector.h>
#include <support/paintcounter.h>
#include <support/zeltestregistry.h>

#include <QFileInfo>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>

namespace
{

// Kerf 1, lead size 8 and a sheet the plate and its leads fit on.
QByteArray leadRigItems()
{
    return "<value name=\"cnc-interface-hpgl-import\" kerf=\"1\" lead_size=\"8\">0</value>\n"
           "<value name=\"cnc-cfg-nesting\" sheet_x=\"1000\" sheet_y=\"1000\" "
           "distance=\"0.2\">0</value>\n";
}

// A text entered in a field as its keypad enters it: shown, then reported.
void leadTyped(KLabel *field, const QString &text)
{
    field->setText(text);
    emit field->dataChanged(text);
}

void leadMove(QWidget *widget, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                     Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void leadClick(QWidget *widget, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(widget, Qt::LeftButton, modifiers, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, pos);
}

void leadWheel(QWidget *widget, QPoint pos, int notch)
{
    QWheelEvent wheel(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(),
                      QPoint(0, notch), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// How many lines of the collected log hold the text.
int leadLogCount(const QString &text)
{
    int n = 0;
    for (const QString &line : qAsConst(DebugCollector::lines()))
        n += line.contains(text) ? 1 : 0;
    return n;
}

// The refs of the lit type buttons, in the order off, in-and-out, in-only.
QList<int> leadLitTypes(const UCAM &page)
{
    QList<int> lit;
    for (KXButton *button : {page.leadsOffButton, page.leadsInOutButton, page.leadsInButton})
        if (button->imageIndex == 1)
            lit << iround(button->refValue);
    return lit;
}

// The style buttons' values: line and arc, line, from the centre.
QList<double> leadStyleValues(const UCAM &page)
{
    return {page.leadLineArcButton->value, page.leadLineButton->value,
            page.leadCenterButton->value};
}

QList<double> leadStyleOf(int style)
{
    return {style == 1 ? 1.0 : 0.0, style == 2 ? 1.0 : 0.0, style == 3 ? 1.0 : 0.0};
}

QRect leadDesign(ZelItemsWidget *panel, QWidget *widget)
{
    int x = -1, y = -1, w = -1, h = -1;
    if (!panel->getFlexData(widget, x, y, w, h))
        return QRect();
    return QRect(x, y, w, h);
}

// The box of a path's vertices.
QRectF pathBox(const KContour *path)
{
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    for (const cavc_vertex &v : path->vertices) {
        lo = QPointF(std::min(lo.x(), v.x), std::min(lo.y(), v.y));
        hi = QPointF(std::max(hi.x(), v.x), std::max(hi.y(), v.y));
    }
    return QRectF(lo, hi);
}

bool leadNear(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance;
}

// A lead's fields the drag and the steps may change.
struct LeadFields {
    double x2, y2, angle, radius0, radiusc;
    int type, style, overcut;
    bool locked;
    explicit LeadFields(const KLead *l)
        : x2(l->x2), y2(l->y2), angle(l->angle), radius0(l->radius0), radiusc(l->radiusc),
          type(l->type), style(l->style), overcut(l->overcut), locked(l->locked)
    {
    }
    bool operator==(const LeadFields &o) const
    {
        return x2 == o.x2 && y2 == o.y2 && angle == o.angle && radius0 == o.radius0 &&
               radiusc == o.radiusc && type == o.type && style == o.style &&
               overcut == o.overcut && locked == o.locked;
    }
};

} // namespace

class TstUCAMLeads : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolbarPlaces();
    void projectDefaultsOnTheToolbar();
    void pickWithoutLeadShowsDefaults();
    void lengthSteps();
    void typedLengths_data();
    void typedLengths();
    void centreLeadKeepsItsRadius();
    void centreStyleOnlyOnHoles_data();
    void centreStyleOnlyOnHoles();
    void twoPicks();
    void entriesWithoutLead();
    void reanchorAtFirstVertex_data();
    void reanchorAtFirstVertex();
    void reaimedWithoutMoving();
    void dragMovesTheFirstLeadOnly();
    void wheel_data();
    void wheel();
    void busyProjectChangesNoLead();

private:
    // The lead strip opened and the canvas painted once (its transform set).
    void openStrip();
    // The pixel of a drawing point of the plate, from its lower left corner.
    QPoint plateAt(double dx, double dy) const;
    void pickHole(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void pickPlate(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The strip opened, the plate picked, then the hole with Shift.
    void pickPlateAndHole();
    KLead *holeLead() const { return m_hole->leads.first(); }
    KLead *plateLead() const { return m_plate->leads.first(); }

    std::unique_ptr<ImportRig> m_rig;
    std::unique_ptr<QWidget> m_window;
    UCAM *m_page = nullptr;
    KImportPart *m_plate = nullptr;
    KImportPart *m_hole = nullptr;
    QPointF m_corner;
    // A lead taken out of its part by a test, put back at cleanup.
    std::unique_ptr<KLead> m_takenLead;
    KImportPart *m_takenFrom = nullptr;
};

void TstUCAMLeads::init()
{
    m_rig = std::make_unique<ImportRig>(leadRigItems());
    m_rig->core->setGVariable(8750, 0);
    m_rig->core->setGVariable(8751, 0);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1366, 768);
    m_page = new UCAM(m_window.get(), nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    UCAM &page = *m_page;
    pressButton(page.addContourButton);
    KProjectAddContour *panel = page.addContour;
    panel->folderSelected(m_rig->job(QStringLiteral("b.dxf")));
    QVERIFY(QTest::qWaitFor([panel] { return !panel->reading(); }, 20000));
    pressButton(panel->addButton);
    QVERIFY(pageSettled(page));
    QVERIFY(UCAM::Parts && UCAM::Parts->size() == 1);
    // The import panel out of the way.
    pressButton(page.addContourButton);
    m_plate = UCAM::Parts->first();
    QVERIFY(m_plate->children && m_plate->children->size() == 1);
    m_hole = m_plate->children->first();
    QCOMPARE(m_plate->leads.size(), 1);
    QCOMPARE(m_hole->leads.size(), 1);
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    m_plate->fillBound(&lo, &hi);
    QVERIFY(leadNear(hi.x() - lo.x(), 100, 1e-6) && leadNear(hi.y() - lo.y(), 50, 1e-6));
    m_corner = lo;
    // The leads as made: line and arc of half the lead size, in and out, no overcut.
    for (const KLead *lead : {plateLead(), holeLead()}) {
        QCOMPARE(lead->style, 1);
        QCOMPARE(lead->type, 0);
        QCOMPARE(lead->overcut, 0);
        QCOMPARE(lead->overcut_size, 100);
        QVERIFY(lead->radius0 > 0);
    }
}

void TstUCAMLeads::cleanup()
{
    KCamProject::clearBusy();
    if (m_takenFrom) {
        m_takenFrom->leads[0] = m_takenLead.release();
        m_takenFrom = nullptr;
    }
    m_window.reset();
    m_page = nullptr;
    clearUndoLists();
    ProjectChanged.store(false);
    m_rig.reset();
}

void TstUCAMLeads::openStrip()
{
    pressButton(m_page->leadButton);
    QVERIFY(m_page->leadToolbar->isVisible());
    QCOMPARE(m_page->camArea->selectionMode, int(CAMArea::CAM_SELECT_LEAD));
    QCOMPARE(m_page->currentToolbar, m_page->leadToolbar);
    m_page->camArea->grab();
}

QPoint TstUCAMLeads::plateAt(double dx, double dy) const
{
    const QPointF p = m_page->camArea->toPixel(m_corner.x() + dx, m_corner.y() + dy);
    return QPoint(qRound(p.x()), qRound(p.y()));
}

void TstUCAMLeads::pickHole(Qt::KeyboardModifiers modifiers)
{
    leadClick(m_page->camArea, plateAt(50, 25), modifiers);
}

void TstUCAMLeads::pickPlate(Qt::KeyboardModifiers modifiers)
{
    leadClick(m_page->camArea, plateAt(10, 25), modifiers);
}

void TstUCAMLeads::pickPlateAndHole()
{
    openStrip();
    pickPlate();
    pickHole(Qt::ShiftModifier);
    QCOMPARE(m_page->camArea->selection.size(), 2);
    QCOMPARE(m_page->camArea->selection.at(0).part, m_plate);
    QCOMPARE(m_page->camArea->selection.at(1).part, m_hole);
}

// The strip's widgets at their design places, the fields' kind and format, the background.
void TstUCAMLeads::toolbarPlaces()
{
    UCAM &page = *m_page;
    ZelItemsWidget *bar = page.leadToolbar;
    QCOMPARE(leadDesign(bar, page.leadLengthDisplay), QRect(12, 27, 66, 26));
    QCOMPARE(leadDesign(bar, page.leadMinusButton), QRect(82, 25, 28, 28));
    QCOMPARE(leadDesign(bar, page.leadPlusButton), QRect(118, 25, 28, 28));
    QCOMPARE(leadDesign(bar, page.leadsOffButton), QRect(160, 2, 80, 22));
    QCOMPARE(leadDesign(bar, page.leadsInOutButton), QRect(160, 24, 80, 22));
    QCOMPARE(leadDesign(bar, page.leadsInButton), QRect(160, 46, 80, 22));
    QCOMPARE(leadDesign(bar, page.leadLineArcButton), QRect(250, 2, 32, 32));
    QCOMPARE(leadDesign(bar, page.leadLineButton), QRect(282, 2, 32, 32));
    QCOMPARE(leadDesign(bar, page.leadCenterButton), QRect(314, 2, 32, 32));
    QCOMPARE(leadDesign(bar, page.overcutButton), QRect(354, 3, 80, 20));
    QCOMPARE(leadDesign(bar, page.overcutSizeDisplay), QRect(360, 29, 66, 26));
    QCOMPARE(page.leadLengthDisplay->kind, int(KLabel::kind_bdisplay));
    QCOMPARE(page.overcutSizeDisplay->kind, int(KLabel::kind_bdisplay));
    QCOMPARE(page.leadLengthDisplay->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(page.leadsOffButton->refValue, 2.0);
    QCOMPARE(page.leadsInOutButton->refValue, 0.0);
    QCOMPARE(page.leadsInButton->refValue, 1.0);
    page.leadLengthDisplay->setValue(13.31);
    QCOMPARE(page.leadLengthDisplay->text(), QStringLiteral("13.310"));
}

// The core object's lead settings on the toolbar, when it is built and each time the page
// loads its settings.
void TstUCAMLeads::projectDefaultsOnTheToolbar()
{
    UCAM &page = *m_page;
    QCOMPARE(leadStyleValues(page), leadStyleOf(1));
    QCOMPARE(page.overcutButton->value, 0.0);
    QCOMPARE(page.overcutSizeDisplay->text(), QStringLiteral("100"));
    QCOMPARE(leadLitTypes(page), QList<int>{0});

    ZelCNC &core = *m_rig->core;
    core.hpgl_lead_style = 2;
    core.hpgl_overcut = 1;
    core.hpgl_overcut_size = 55;
    core.setGVariable(8750, 1);
    page.init();
    QCOMPARE(leadStyleValues(page), leadStyleOf(2));
    QCOMPARE(page.overcutButton->value, 1.0);
    QCOMPARE(page.overcutSizeDisplay->text(), QStringLiteral("55"));
    QCOMPARE(leadLitTypes(page), QList<int>{1});
    core.hpgl_lead_style = 3;
    core.hpgl_overcut = 0;
    core.setGVariable(8750, 2);
    page.init();
    QCOMPARE(leadStyleValues(page), leadStyleOf(3));
    QCOMPARE(page.overcutButton->value, 0.0);
    QCOMPARE(leadLitTypes(page), QList<int>{2});
}

// A pick of a contour with a lead shows that lead; one without shows "---" and the defaults.
void TstUCAMLeads::pickWithoutLeadShowsDefaults()
{
    UCAM &page = *m_page;
    openStrip();
    plateLead()->type = 1;
    plateLead()->style = 2;
    plateLead()->radius0 = 7.5;
    plateLead()->overcut = 1;
    plateLead()->overcut_size = 40;
    pickPlate();
    QCOMPARE(page.camArea->selection.size(), 1);
    QCOMPARE(page.leadLengthDisplay->text(), QStringLiteral("7.500"));
    QCOMPARE(leadLitTypes(page), QList<int>{1});
    QCOMPARE(leadStyleValues(page), leadStyleOf(2));
    QCOMPARE(page.overcutButton->value, 1.0);
    QCOMPARE(page.overcutSizeDisplay->text(), QStringLiteral("40"));

    // The hole without its lead, the defaults changed.
    m_takenFrom = m_hole;
    m_takenLead.reset(m_hole->leads.first());
    m_hole->leads[0] = nullptr;
    m_rig->core->setGVariable(8750, 2);
    m_rig->core->hpgl_lead_style = 3;
    m_rig->core->hpgl_overcut_size = 77;
    page.camArea->clearHighlight();
    pickHole();
    QCOMPARE(page.camArea->selection.size(), 1);
    QCOMPARE(page.camArea->selection.first().part, m_hole);
    QCOMPARE(page.leadLengthDisplay->text(), QStringLiteral("---"));
    QCOMPARE(leadLitTypes(page), QList<int>{2});
    QCOMPARE(leadStyleValues(page), leadStyleOf(3));
    QCOMPARE(page.overcutSizeDisplay->text(), QStringLiteral("77"));
}

// Plus three times on a 10 mm line-and-arc lead: 13.31; minus then 11.979; a fresh 10 mm
// lead minus once: 9. Each step shows the lead's type and length.
void TstUCAMLeads::lengthSteps()
{
    UCAM &page = *m_page;
    openStrip();
    pickHole();
    KLead *lead = holeLead();
    leadTyped(page.leadLengthDisplay, QStringLiteral("10"));
    QCOMPARE(lead->radius0, 10.0);
    lead->type = 1;
    DebugCollector log;
    for (int i = 0; i < 3; ++i)
        pressButton(page.leadPlusButton);
    QVERIFY(leadNear(lead->radius0, 13.31, 1e-9));
    QCOMPARE(page.leadLengthDisplay->text(), QStringLiteral("13.310"));
    QCOMPARE(leadLitTypes(page), QList<int>{1});
    lead->type = 0;
    pressButton(page.leadMinusButton);
    QVERIFY(leadNear(lead->radius0, 11.979, 1e-9));
    QCOMPARE(page.leadLengthDisplay->text(), QStringLiteral("11.979"));
    QCOMPARE(leadLitTypes(page), QList<int>{0});
    QCOMPARE(leadLogCount(QStringLiteral("UCAM::slotLeadMinus() 11.979")), 1);
    // The lead's points follow its length: the pierce lies sqrt(5) r from the contact point.
    QVERIFY(leadNear(std::hypot(lead->x0 - lead->x2, lead->y0 - lead->y2),
                     std::sqrt(5.0) * 11.979, 1e-6));

    leadTyped(page.leadLengthDisplay, QStringLiteral("10"));
    pressButton(page.leadMinusButton);
    QVERIFY(leadNear(lead->radius0, 9.0, 1e-12));
    QCOMPARE(page.leadLengthDisplay->text(), QStringLiteral("9.000"));

    // Nothing picked: the steps change nothing.
    page.camArea->clearHighlight();
    page.leadLengthDisplay->setText(QStringLiteral("x"));
    pressButton(page.leadPlusButton);
    QCOMPARE(lead->radius0, 9.0);
    QCOMPARE(page.leadLengthDisplay->text(), QStringLiteral("x"));
    // Outside mode 3 neither.
    pickHole();
    page.camArea->setSelectionMode(CAMArea::CAM_SELECT_PART);
    QVERIFY(page.camArea->getCurrentLead().isEmpty());
    QVERIFY(!page.camArea->changeCurrentLead(1));
    QVERIFY(!page.camArea->changeCurrentLeadType(2));
    QVERIFY(!page.camArea->changeCurrentLeadStyle(2));
    QVERIFY(!page.camArea->changeCurrentLeadOvercut(1));
    QCOMPARE(lead->radius0, 9.0);
    QCOMPARE(lead->type, 0);
    QCOMPARE(lead->style, 1);
    QCOMPARE(lead->overcut, 0);
}

void TstUCAMLeads::typedLengths_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("plate");
    QTest::addColumn<double>("hole");
    QTest::addColumn<QString>("shown");
    // The plate's lead is 6 long, the hole's 10; both picked, the plate first.
    QTest::newRow("12") << QStringLiteral("12") << 12.0 << 12.0 << QStringLiteral("12");
    QTest::newRow("0") << QStringLiteral(" 0 ") << 0.0 << 0.0 << QStringLiteral(" 0 ");
    QTest::newRow("abc") << QStringLiteral("abc") << 6.0 << 10.0 << QStringLiteral("abc");
    QTest::newRow("nan") << QStringLiteral("nan") << 6.0 << 10.0 << QStringLiteral("nan");
    QTest::newRow("empty") << QString() << 6.0 << 10.0 << QString();
    // Below 0: refused, the first lead's length shown again.
    QTest::newRow("-3") << QStringLiteral("-3") << 6.0 << 10.0 << QStringLiteral("6.000");
    QTest::newRow("-0.0001") << QStringLiteral("-0.0001") << 6.0 << 10.0
                             << QStringLiteral("6.000");
}

// A typed number becomes the length of every picked lead of style 1 or 2; a lead from the
// centre keeps its values.
void TstUCAMLeads::typedLengths()
{
    QFETCH(QString, typed);
    QFETCH(double, plate);
    QFETCH(double, hole);
    QFETCH(QString, shown);
    UCAM &page = *m_page;
    pickPlateAndHole();
    plateLead()->radius0 = 6;
    plateLead()->style = 2;
    holeLead()->radius0 = 10;
    const double pierceBefore = plateLead()->x0;
    leadTyped(page.leadLengthDisplay, typed);
    QCOMPARE(plateLead()->radius0, plate);
    QCOMPARE(holeLead()->radius0, hole);
    QCOMPARE(page.leadLengthDisplay->text(), shown);
    if (plate == 6.0)
        QCOMPARE(plateLead()->x0, pierceBefore);

    // A lead from the centre keeps its radii.
    holeLead()->style = 3;
    holeLead()->updateLead();
    const LeadFields centre(holeLead());
    leadTyped(page.leadLengthDisplay, QStringLiteral("5"));
    QCOMPARE(plateLead()->radius0, 5.0);
    QCOMPARE(holeLead()->radius0, centre.radius0);
    QCOMPARE(holeLead()->radiusc, centre.radiusc);
}

// A lead from the centre: plus, minus and the wheel keep its radius, each try writing the
// line once for it; the other lead picked with it still steps.
void TstUCAMLeads::centreLeadKeepsItsRadius()
{
    UCAM &page = *m_page;
    openStrip();
    pickHole();
    pressButton(page.leadCenterButton);
    KLead *lead = holeLead();
    QCOMPARE(lead->style, 3);
    QCOMPARE(leadStyleValues(page), leadStyleOf(3));
    // The arc from the centre of the hole's cut path has half the path's radius.
    const cavc_vertex &onPath = m_hole->OutContours.first()->vertices.first();
    const double pathRadius =
        std::hypot(onPath.x - (m_corner.x() + 50), onPath.y - (m_corner.y() + 25));
    QVERIFY(pathRadius > 8 && pathRadius < 10);
    QVERIFY(leadNear(lead->radiusc, pathRadius / 2, 1e-6));
    QVERIFY(leadNear(std::hypot(lead->x0 - (m_corner.x() + 50), lead->y0 - (m_corner.y() + 25)),
                     0, 1e-6));
    pickPlate(Qt::ShiftModifier);
    const double plateRadius = plateLead()->radius0;
    const LeadFields before(lead);
    DebugCollector log;
    const QString line = QStringLiteral("Cannot adjust radius for Lead-From-Center");
    pressButton(page.leadPlusButton);
    QCOMPARE(leadLogCount(line), 1);
    leadWheel(page.camArea, plateAt(50, 25), 120);
    QCOMPARE(leadLogCount(line), 2);
    pressButton(page.leadMinusButton);
    QCOMPARE(leadLogCount(line), 3);
    QCOMPARE(LeadFields(lead), before);
    QVERIFY(leadNear(plateLead()->radius0, plateRadius * 1.1 * 0.9 * 1.1, 1e-9));
    // The toolbar shows the last entry's lead, the plate's.
    QCOMPARE(page.leadLengthDisplay->text(), QString::asprintf("%1.3f", plateLead()->radius0));
}

void TstUCAMLeads::centreStyleOnlyOnHoles_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("plateStyle");
    QTest::addColumn<int>("holeStyle");
    QTest::newRow("kerf side external") << 0 << 1 << 3;
    QTest::newRow("kerf side internal") << 1 << 3 << 1;
}

// The centre style asked for the outline and the hole: the outer contour takes the line and
// arc; which contour is outer follows G-variable 8751.
void TstUCAMLeads::centreStyleOnlyOnHoles()
{
    QFETCH(int, side);
    QFETCH(int, plateStyle);
    QFETCH(int, holeStyle);
    UCAM &page = *m_page;
    openStrip();
    plateLead()->style = 2;
    holeLead()->style = 2;
    pickHole();
    pickPlate(Qt::ShiftModifier);
    m_rig->core->setGVariable(8751, side);
    pressButton(page.leadCenterButton);
    QCOMPARE(plateLead()->style, plateStyle);
    QCOMPARE(holeLead()->style, holeStyle);
    // The buttons show the last entry's, the plate's, style.
    QCOMPARE(leadStyleValues(page), leadStyleOf(plateStyle));
    // Both placed by the operator now.
    QVERIFY(plateLead()->locked);
    QVERIFY(holeLead()->locked);
    pressButton(page.leadLineButton);
    QCOMPARE(plateLead()->style, 2);
    QCOMPARE(holeLead()->style, 2);
    QCOMPARE(leadStyleValues(page), leadStyleOf(2));
}

// Two picks: type, style, overcut and length reach both; the buttons follow the last entry's
// lead, refreshLead the first one's.
void TstUCAMLeads::twoPicks()
{
    UCAM &page = *m_page;
    openStrip();
    plateLead()->radius0 = 10;
    holeLead()->radius0 = 20;
    pickPlate();
    pickHole(Qt::ShiftModifier);
    QCOMPARE(page.camArea->selection.size(), 2);
    // The pick announced shows the first entry's lead.
    QCOMPARE(page.leadLengthDisplay->text(), QStringLiteral("10.000"));

    pressButton(page.leadsInButton);
    QCOMPARE(plateLead()->type, 1);
    QCOMPARE(holeLead()->type, 1);
    QCOMPARE(leadLitTypes(page), QList<int>{1});
    pressButton(page.leadsOffButton);
    QCOMPARE(plateLead()->type, 2);
    QCOMPARE(holeLead()->type, 2);
    QCOMPARE(leadLitTypes(page), QList<int>{2});
    pressButton(page.leadsInOutButton);
    QCOMPARE(leadLitTypes(page), QList<int>{0});

    pressButton(page.leadLineButton);
    QCOMPARE(plateLead()->style, 2);
    QCOMPARE(holeLead()->style, 2);

    pressButton(page.overcutButton);
    QCOMPARE(page.overcutButton->value, 1.0);
    QCOMPARE(plateLead()->overcut, 1);
    QCOMPARE(holeLead()->overcut, 1);
    leadTyped(page.overcutSizeDisplay, QStringLiteral("60"));
    QCOMPARE(plateLead()->overcut_size, 60);
    QCOMPARE(holeLead()->overcut_size, 60);
    leadTyped(page.overcutSizeDisplay, QStringLiteral("6.5"));
    leadTyped(page.overcutSizeDisplay, QStringLiteral("x"));
    QCOMPARE(plateLead()->overcut_size, 60);
    QCOMPARE(holeLead()->overcut_size, 60);
    pressButton(page.overcutButton);
    QCOMPARE(page.overcutButton->value, 0.0);
    QCOMPARE(plateLead()->overcut, 0);
    QCOMPARE(holeLead()->overcut, 0);

    pressButton(page.leadPlusButton);
    QVERIFY(leadNear(plateLead()->radius0, 11, 1e-9));
    QVERIFY(leadNear(holeLead()->radius0, 22, 1e-9));
    QCOMPARE(page.leadLengthDisplay->text(), QStringLiteral("22.000"));
    page.refreshLead();
    QCOMPARE(page.leadLengthDisplay->text(), QStringLiteral("11.000"));
}

// The overcut with a second entry without lead changes the first lead only and gives null
// without a repaint; a type change whose last entry has no lead changes the others and gives
// null, leaving the buttons.
void TstUCAMLeads::entriesWithoutLead()
{
    UCAM &page = *m_page;
    CAMArea &area = *page.camArea;
    pickPlateAndHole();
    area.selection[1].lead = nullptr;
    QCoreApplication::processEvents();
    int paints = 0;
    PaintCounter counter(&paints);
    area.installEventFilter(&counter);
    QVERIFY(!area.changeCurrentLeadOvercut(1));
    QCOMPARE(plateLead()->overcut, 1);
    QCOMPARE(holeLead()->overcut, 0);
    QCoreApplication::processEvents();
    QCOMPARE(paints, 0);
    area.removeEventFilter(&counter);

    pressButton(page.leadsInButton);
    QCOMPARE(plateLead()->type, 1);
    QCOMPARE(holeLead()->type, 0);
    QCOMPARE(leadLitTypes(page), QList<int>{0});
    QVERIFY(!area.changeCurrentLeadStyle(2));
    QCOMPARE(plateLead()->style, 2);
    QVERIFY(!area.changeCurrentLead(1));

    // The first entry without lead: the overcut stops at once.
    area.selection[1].lead = holeLead();
    area.selection[0].lead = nullptr;
    QVERIFY(!area.changeCurrentLeadOvercut(0));
    QCOMPARE(holeLead()->overcut, 0);
    QCOMPARE(plateLead()->overcut, 1);
    QCOMPARE(area.changeCurrentLeadType(2), holeLead());
}

void TstUCAMLeads::reanchorAtFirstVertex_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("never queried") << -1;
    QTest::newRow("past the end") << 1000;
}

// A cut path whose last distance query gives no piece puts the lead re-anchored by the style
// or the overcut at its first vertex, aimed along its first piece.
void TstUCAMLeads::reanchorAtFirstVertex()
{
    QFETCH(int, index);
    UCAM &page = *m_page;
    CAMArea &area = *page.camArea;
    openStrip();
    for (int pass = 0; pass < 2; ++pass) {
        area.clearHighlight();
        pickPlate();
        KContour *path = area.selection.first().SelectedContours.first();
        QCOMPARE(path, m_plate->OutContours.first());
        path->closestIndex = index;
        if (pass == 0)
            QVERIFY(area.changeCurrentLeadStyle(2));
        else
            QVERIFY(area.changeCurrentLeadOvercut(1));
        const cavc_vertex &v = path->vertices.first();
        KLead *lead = plateLead();
        QCOMPARE(lead->x2, v.x);
        QCOMPARE(lead->y2, v.y);
        double angle = 0.0;
        cavc_point at{0, 0};
        path->getTangent(0, 0.0, &angle, &at);
        QCOMPARE(lead->angle, angle);
        QVERIFY(lead->locked);
    }
}

// A contact point 0.5 off its piece: refreshLead aims the lead along the nearest piece and
// leaves the point where it is; a point on the path keeps its place too.
void TstUCAMLeads::reaimedWithoutMoving()
{
    UCAM &page = *m_page;
    openStrip();
    pickPlate();
    KLead *lead = plateLead();
    KContour *path = m_plate->OutContours.first();
    // The bottom edge of the cut path, its middle moved 0.5 below it.
    const double bottom = pathBox(path).top();
    QVERIFY(bottom < m_corner.y());
    const double x = m_corner.x() + 50;
    const double y = bottom - 0.5;
    lead->x2 = x;
    lead->y2 = y;
    lead->angle = 1.0;
    lead->locked = true;
    page.refreshLead();
    QCOMPARE(lead->x2, x);
    QCOMPARE(lead->y2, y);
    QVERIFY(lead->locked);
    const int k = path->closestIndex;
    QVERIFY(k >= 0 && k < path->vertices.size());
    const cavc_vertex &v = path->vertices.at(k);
    const cavc_vertex &w = path->vertices.at((k + 1) % path->vertices.size());
    QVERIFY(leadNear(v.y, bottom, 1e-6) && leadNear(w.y, bottom, 1e-6));
    QVERIFY(leadNear(path->closestDistance, 0.5, 1e-6));
    // Along the edge, whichever way the path runs.
    QVERIFY(leadNear(std::abs(std::sin(lead->angle)), 0, 1e-9));
    QVERIFY(leadNear(std::cos(lead->angle), w.x > v.x ? 1.0 : -1.0, 1e-9));
}

// A drag in mode 3 with two picks: the first entry's lead follows the nearest point of its
// cut path onto the dragged piece, its middle flag cleared, locked; the second lead stays.
void TstUCAMLeads::dragMovesTheFirstLeadOnly()
{
    UCAM &page = *m_page;
    CAMArea &area = *page.camArea;
    pickPlateAndHole();
    const LeadFields hole(holeLead());
    KLead *lead = plateLead();
    lead->is_middle = true;
    // From inside the plate to a little left of its left edge, 30 above its corner.
    const QPoint from = plateAt(20, 20);
    const QPoint to = plateAt(-2, 30);
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, from);
    QVERIFY(area.leadDrag);
    leadMove(&area, to, Qt::LeftButton);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, to);

    KContour *path = m_plate->OutContours.first();
    const QPointF dropped = area.toDrawing(to.x(), to.y());
    const int k = path->closestIndex;
    const int n = path->vertices.size();
    QVERIFY(k >= 0 && k < n);
    const cavc_vertex &v = path->vertices.at(k);
    const cavc_vertex &w = path->vertices.at((k + 1) % n);
    // The left edge of the cut path, outside the plate's.
    const double left = pathBox(path).left();
    QVERIFY(left < m_corner.x());
    QVERIFY(leadNear(v.x, left, 1e-6) && leadNear(w.x, left, 1e-6));
    QVERIFY(leadNear(lead->x2, left, 1e-9));
    QVERIFY(leadNear(lead->y2, dropped.y(), 1e-9));
    QCOMPARE(lead->seg_start.x, v.x);
    QCOMPARE(lead->seg_start.y, v.y);
    QCOMPARE(lead->seg_start.bulge, v.bulge);
    QCOMPARE(lead->seg_end.x, w.x);
    QCOMPARE(lead->seg_end.y, w.y);
    QVERIFY(!lead->is_middle);
    QVERIFY(lead->locked);
    QVERIFY(leadNear(std::abs(std::cos(lead->angle)), 0, 1e-9));
    QCOMPARE(LeadFields(holeLead()), hole);

    // Later automatic placement keeps the operator's place.
    const LeadFields placed(lead);
    lead->updateLead(0, 0, 0);
    QCOMPARE(LeadFields(lead), placed);
}

void TstUCAMLeads::wheel_data()
{
    QTest::addColumn<int>("notch");
    QTest::addColumn<double>("factor");
    QTest::newRow("up one notch") << 120 << 1.1;
    QTest::newRow("up a small step") << 15 << 1.1;
    QTest::newRow("down") << -240 << 0.9;
}

// The wheel in mode 3 with a pick steps the lead by 1.1 or 0.9 per event, without zooming,
// with one repaint and one signalLeadUpdated; with nothing picked it zooms.
void TstUCAMLeads::wheel()
{
    QFETCH(int, notch);
    QFETCH(double, factor);
    UCAM &page = *m_page;
    CAMArea &area = *page.camArea;
    openStrip();
    pickHole();
    const double before = holeLead()->radius0;
    const double zoom = area.zoom;
    QSignalSpy updated(&area, &CAMArea::signalLeadUpdated);
    QCoreApplication::processEvents();
    int paints = 0;
    PaintCounter counter(&paints);
    area.installEventFilter(&counter);
    leadWheel(&area, plateAt(80, 40), notch);
    QCOMPARE(updated.count(), 1);
    QVERIFY(leadNear(holeLead()->radius0, before * factor, 1e-12));
    QCOMPARE(area.zoom, zoom);
    QCOMPARE(page.leadLengthDisplay->text(), QString::asprintf("%1.3f", before * factor));
    QTRY_COMPARE(paints, 1);
    QCoreApplication::processEvents();
    QCOMPARE(paints, 1);
    area.removeEventFilter(&counter);

    area.clearHighlight();
    leadWheel(&area, plateAt(80, 40), notch);
    QCOMPARE(updated.count(), 1);
    QVERIFY(leadNear(area.zoom, zoom * (notch > 0 ? 1.25 : 0.8), 1e-12));
    QVERIFY(leadNear(holeLead()->radius0, before * factor, 1e-12));
}

// While the project is busy no toolbar edit, drag or wheel changes a lead, and the page says
// why.
void TstUCAMLeads::busyProjectChangesNoLead()
{
    UCAM &page = *m_page;
    CAMArea &area = *page.camArea;
    pickPlateAndHole();
    const LeadFields plate(plateLead());
    const LeadFields hole(holeLead());
    const int overcutSize = holeLead()->overcut_size;
    KCamProject::setBusy(QStringLiteral("a test"));
    DebugCollector log;
    const QList<QAbstractButton *> buttons{page.leadPlusButton,  page.leadMinusButton,
                                           page.leadsOffButton,  page.leadsInButton,
                                           page.leadLineButton,  page.leadCenterButton,
                                           page.overcutButton};
    for (QAbstractButton *button : buttons)
        pressButton(button);
    leadTyped(page.leadLengthDisplay, QStringLiteral("3"));
    leadTyped(page.overcutSizeDisplay, QStringLiteral("20"));
    const double zoom = area.zoom;
    leadWheel(&area, plateAt(80, 40), 120);
    QCOMPARE(area.zoom, zoom);
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, plateAt(20, 20));
    leadMove(&area, plateAt(-2, 30), Qt::LeftButton);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, plateAt(-2, 30));
    page.refreshLead();
    QCOMPARE(LeadFields(plateLead()), plate);
    QCOMPARE(LeadFields(holeLead()), hole);
    QCOMPARE(holeLead()->overcut_size, overcutSize);
    QCOMPARE(page.overcutButton->value, 0.0);
    QCOMPARE(leadLogCount(QStringLiteral("UCAM::slotLeadPlus() is not done: the project is busy")), 1);
    QCOMPARE(leadLogCount(QStringLiteral("UCAM::updateLead(QString) is not done")), 1);
    KCamProject::clearBusy();
    pressButton(page.leadPlusButton);
    QVERIFY(leadNear(holeLead()->radius0, hole.radius0 * 1.1, 1e-12));
}

ZEL_TEST(TstUCAMLeads)

// The lead toolbar on the CAD/CAM screen of the factory profile, as an operator meets it.
class TstUCAMLeadsRoad : public QObject
{
    Q_OBJECT

private slots:
    void holeLeadLongerThenRefused();
    void zeroSizeHoleLeadOnItsPath_data();
    void zeroSizeHoleLeadOnItsPath();
};

namespace
{

// The X and Y of the job's moves, an entry starting at each rapid move ("G90 G0 X", "G90G0 X").
QVector<QVector<QPointF>> zeroLeadJobEntries(const QByteArray &text)
{
    QVector<QVector<QPointF>> entries;
    const QRegularExpression word(QStringLiteral("X(-?[0-9.]+) Y(-?[0-9.]+)"));
    for (const QByteArray &raw : text.split('\n')) {
        const QString line = QString::fromLatin1(raw);
        const QRegularExpressionMatch m = word.match(line);
        if (!m.hasMatch())
            continue;
        if (entries.isEmpty() || line.contains(QLatin1String("G0 X")))
            entries.append(QVector<QPointF>());
        entries.last().append(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return entries;
}

} // namespace

// The plate imported, the popup's lead length 8: the lead switch, a click on the hole, plus:
// its lead grows on the canvas and in the field; "-3" typed leaves it and the field shows its
// length again.
void TstUCAMLeadsRoad::holeLeadLongerThenRefused()
{
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    QWidget workScreen;
    UCADCAM *screen = cadCamWithPlate(rig, workScreen);
    QVERIFY(screen);
    UCAM &page = *screen->camPage;
    pressButton(page.addContourButton);
    QVERIFY(page.addContour->isHidden());
    // The popup's lead length 8: the leads made anew at half of it.
    pressButton(page.settingsButton);
    QVERIFY(page.projectSettings->isVisible());
    leadTyped(page.projectSettings->leadDisplay, QStringLiteral("8"));
    QVERIFY(pageSettled(page));
    pressButton(page.settingsButton);
    KImportPart *plate = UCAM::Parts->first();
    QVERIFY(plate->children && plate->children->size() == 1);
    KImportPart *hole = plate->children->first();
    QCOMPARE(hole->leads.size(), 1);
    KLead *lead = hole->leads.first();
    const double made = lead->radius0;
    QVERIFY2(made > 1 && made <= 4.0 + 1e-9, qPrintable(QString::number(made)));

    CAMArea &area = *page.camArea;
    pressButton(page.leadButton);
    QVERIFY(page.leadToolbar->isVisible());
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_LEAD));
    area.grab();
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    hole->fillBound(&lo, &hi);
    const QPointF c = area.toPixel((lo.x() + hi.x()) / 2, (lo.y() + hi.y()) / 2);
    const QPoint centre(qRound(c.x()), qRound(c.y()));
    leadMove(&area, centre, Qt::NoButton);
    leadClick(&area, centre);
    QCOMPARE(area.selection.size(), 1);
    QCOMPARE(area.selection.first().part, hole);
    QCOMPARE(page.leadLengthDisplay->text(), QString::asprintf("%1.3f", made));
    const QImage before = area.grab().toImage();
    pressButton(page.leadPlusButton);
    QVERIFY(leadNear(lead->radius0, made * 1.1, 1e-9));
    QCOMPARE(page.leadLengthDisplay->text(), QString::asprintf("%1.3f", made * 1.1));
    QVERIFY(area.grab().toImage() != before);
    leadTyped(page.leadLengthDisplay, QStringLiteral("-3"));
    QVERIFY(leadNear(lead->radius0, made * 1.1, 1e-9));
    QCOMPARE(page.leadLengthDisplay->text(), QString::asprintf("%1.3f", made * 1.1));
    clearUndoLists();
}

void TstUCAMLeadsRoad::zeroSizeHoleLeadOnItsPath_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("sheet");
    QTest::newRow("as made") << QString() << true;
    QTest::newRow("typed length") << QStringLiteral("5") << true;
    QTest::newRow("centre style") << QStringLiteral("centre") << true;
    // Without the profile's sheet no part is left out of the job for lying off it.
    QTest::newRow("typed length, no sheet") << QStringLiteral("5") << false;
    QTest::newRow("centre style, no sheet") << QStringLiteral("centre") << false;
}

// A lead size 0 (the factory profile's kerf and lead size set to 0, as an operator may type
// them): the hole's lead is made of size 0 with its contact point
// on the hole's cut path at the path's first vertex, where the torch pierces. Picked on the
// lead strip, a typed length or the centre style grows it from there, and the job cuts the
// hole from within it: no move of the hole's entry leaves the hole, none of the job the plate,
// and, on the profile's sheet, no part is left out for a lead off it.
void TstUCAMLeadsRoad::zeroSizeHoleLeadOnItsPath()
{
    QFETCH(QString, change);
    QFETCH(bool, sheet);
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    rig.core->hpgl_kerf = 0.0;
    rig.core->hpgl_lead_size = 0.0;
    QCOMPARE(rig.core->importLeadSize(), 0.0);
    QVERIFY(rig.core->nestingSheetWidth() > 0 && rig.core->nestingSheetHeight() > 0);
    if (!sheet) {
        rig.core->xml_cfg.nest_sheet_x = 0.0;
        rig.core->xml_cfg.nest_sheet_y = 0.0;
    }
    QWidget workScreen;
    UCADCAM *screen = cadCamWithPlate(rig, workScreen);
    QVERIFY(screen);
    UCAM &page = *screen->camPage;
    pressButton(page.addContourButton);
    QVERIFY(page.addContour->isHidden());
    KImportPart *plate = UCAM::Parts->first();
    QVERIFY(plate->children && plate->children->size() == 1);
    KImportPart *hole = plate->children->first();
    QCOMPARE(hole->leads.size(), 1);
    QCOMPARE(hole->OutContours.size(), 1);
    KLead *lead = hole->leads.first();
    KContour *path = hole->OutContours.first();
    QCOMPARE(lead->radius0, 0.0);
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    hole->fillBound(&lo, &hi);
    const QPointF centre = (lo + hi) / 2;
    const double radius = (hi.x() - lo.x()) / 2;
    QVERIFY(leadNear(radius, 10, 1e-6));
    QPointF plateLo(1e20, 1e20), plateHi(-1e20, -1e20);
    plate->fillBound(&plateLo, &plateHi);
    const cavc_vertex &first = path->vertices.first();
    QVERIFY2(leadNear(lead->x2, first.x, 1e-9) && leadNear(lead->y2, first.y, 1e-9),
             qPrintable(QStringLiteral("C (%1, %2)").arg(lead->x2).arg(lead->y2)));

    CAMArea &area = *page.camArea;
    pressButton(page.leadButton);
    QVERIFY(page.leadToolbar->isVisible());
    area.grab();
    const QPointF c = area.toPixel(centre.x(), centre.y());
    const QPoint pixel(qRound(c.x()), qRound(c.y()));
    leadMove(&area, pixel, Qt::NoButton);
    leadClick(&area, pixel);
    QCOMPARE(area.selection.size(), 1);
    QCOMPARE(area.selection.first().part, hole);
    if (change == QLatin1String("centre")) {
        pressButton(page.leadCenterButton);
        QCOMPARE(lead->style, 3);
        // From the hole's centre, a half circle of half the hole's radius.
        QVERIFY(leadNear(lead->x0, centre.x(), 1e-6) && leadNear(lead->y0, centre.y(), 1e-6));
        QVERIFY(leadNear(lead->radiusc, radius / 2, 1e-6));
    } else if (!change.isEmpty()) {
        leadTyped(page.leadLengthDisplay, change);
        QCOMPARE(lead->radius0, change.toDouble());
    }
    // The contact point stays on the path.
    QVERIFY2(path->distance2point(lead->x2, lead->y2) < 1e-6,
             qPrintable(QStringLiteral("C (%1, %2)").arg(lead->x2).arg(lead->y2)));

    const QString written = page.generatePlasmaProject();
    QVERIFY(!written.isEmpty());
    const QString job = QFileInfo(written).isRelative()
                            ? rig.profile.workingDir() + QLatin1Char('/') + written
                            : written;
    const QByteArray text = readTestFile(job);
    const QVector<QVector<QPointF>> entries = zeroLeadJobEntries(text);
    // The hole first, then the outline.
    QCOMPARE(entries.size(), 2);
    const QPointF origin = page.sequenceMin;
    for (int e = 0; e < entries.size(); ++e) {
        for (const QPointF &p : entries.at(e)) {
            const QPointF at = p + origin;
            const QString where = QStringLiteral("(%1, %2) in\n").arg(at.x()).arg(at.y()) +
                                  QString::fromLatin1(text);
            QVERIFY2(at.x() > plateLo.x() - 1e-3 && at.y() > plateLo.y() - 1e-3 &&
                         at.x() < plateHi.x() + 1e-3 && at.y() < plateHi.y() + 1e-3,
                     qPrintable(where));
            if (e == 0) {
                const QPointF d = at - centre;
                QVERIFY2(std::hypot(d.x(), d.y()) < radius + 1e-3, qPrintable(where));
            }
        }
    }
    // The torch pierces at the lead's pierce point, without a lead at the path's first vertex.
    const QPointF pierce = entries.first().first() + origin;
    const QPointF expected = change.isEmpty() ? QPointF(first.x, first.y)
                                              : QPointF(lead->x0, lead->y0);
    QVERIFY2(leadNear(pierce.x(), expected.x(), 1e-3) && leadNear(pierce.y(), expected.y(), 1e-3),
             qPrintable(QString::fromLatin1(text)));
    clearUndoLists();
}

ZEL_TEST(TstUCAMLeadsRoad)
#include "tst_ucam_leads.moc"
