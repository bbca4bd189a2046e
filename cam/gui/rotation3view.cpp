/*
 * Mirrors and rotates the loaded job, shows the result in a preview and writes it out as a new
 * job. The angle comes from two measured points, the display's text or the stored value, the
 * mirroring from two switches; both end in m_transform, with which updateFlip has the job
 * transformed into m_records. generate writes those records between the header and footer lines
 * and loads the file. After construction init and then refreshFlip run once, each after a delay;
 * m_poll compares the display with the transform while the panel is shown.
 */
#include <cam/gui/rotation3view.h>

#include <cam/gui/camguishared.h>
#include <cam/gui/flipwidget.h>
#include <core/fileutils.h>
#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/zelxpoint.h>
#include <machine/interface_state_t.h>
#include <machine/kgcodewriter.h>
#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/slabel.h>
#include <views/ncview.h>

#include <QDebug>
#include <QFont>
#include <QTimer>
#include <cmath>

namespace
{

constexpr int PollPeriodMs = 1000;
// A typed angle closer than this to the transform's (degrees) is the same.
constexpr double AngleTolerance = 0.001;
// The origin of the active work offset (G-variable 5220 numbers it) at the present position.
const QString SetOrigin = QStringLiteral("G90 G10L70 P#5220 X0Y0");
const QString ToolSix = QStringLiteral("M6T6");

void runDirect(QStringList lines)
{
    if (ZelCNC *cnc = zelCore())
        cnc->directRun(&lines);
}

} // namespace

Rotation3View::Rotation3View(QWidget *parent, KXmlItem *) : NWidget(parent)
{
    m_transform.clear();
    for (QPointF &p : m_points)
        p = QPointF(UnsetPoint, UnsetPoint);
    preview = new NCView(this, QStringLiteral("ncflip2"));
    preview->setPreviewMode(true);
    m_updateTimer = new QTimer(this);
    m_updateTimer->setSingleShot(true);
    m_updateTimer->setInterval(UpdateDelayMs);
    connect(m_updateTimer, &QTimer::timeout, this, &Rotation3View::updateFlip);
    if (gp.cursorMode == 0)
        setCursor(Qt::BlankCursor);

    const auto mirror = [this](const char *skins) {
        auto *toggle = new KSvgToggleSwitch(nullptr, this);
        toggle->setSkins(QLatin1String(skins), QStringLiteral("empty"));
        toggle->setFixedSize(m_size, m_size);
        return toggle;
    };
    const auto button = [this](const char *skin) {
        auto *b = new KSvgButton(this, QLatin1String(skin), m_size);
        b->setFixedSize(m_size, m_size);
        return b;
    };
    mirrorXSwitch = mirror("mirror/mirror-x;mirror/mirror-x-checked");
    mirrorYSwitch = mirror("mirror/mirror-y;mirror/mirror-y-checked");
    p1Button = button("home/set-all");
    p2Button = button("home/all");
    p3Button = button("home/all");
    okButton = button("_ok");
    // Created after the buttons, the labels are stacked above them where resizeEvent lets the two
    // overlap.
    p1Label = new SLabel(QStringLiteral("P1"), this);
    p2Label = new SLabel(QStringLiteral("P2"), this);
    p3Label = new SLabel(QStringLiteral("P3"), this);

    // This item is freed with the members, before the QWidget base destructor deletes the
    // remaining child widgets. That is why the destructor deletes the label itself instead of
    // leaving it to its parent.
    m_angleItem = std::make_unique<KXmlItem>();
    m_angleItem->Tag = QStringLiteral("value");
    m_angleItem->setAttribute(QStringLiteral("type"), QStringLiteral("kdisplay"));
    m_angleItem->setAttribute(QStringLiteral("name"), QStringLiteral("nc-transform-angle"));
    m_angleItem->setAttribute(QStringLiteral("fontSize"), QStringLiteral("16"));
    m_angleItem->setAttribute(QStringLiteral("displayAlignment"), QStringLiteral("_center"));
    m_angleItem->setValue(0.0);
    angleDisplay = new KLabel(this, m_angleItem.get());
    QFont font = angleDisplay->font();
    font.setPixelSize(16);
    angleDisplay->setFont(font);
    angleDisplay->setAlignment(Qt::AlignCenter);
    angleDisplay->setText(tr("Angle"));

    m_poll = new QTimer(this);
    m_poll->setInterval(PollPeriodMs);
    connect(m_poll, &QTimer::timeout, this, &Rotation3View::testAngle);
    connect(mirrorXSwitch, &QAbstractButton::toggled, this, &Rotation3View::checkboxChanged);
    connect(mirrorYSwitch, &QAbstractButton::toggled, this, &Rotation3View::checkboxChanged);
    connect(okButton, &QAbstractButton::pressed, this, &Rotation3View::generate);
    // The buttons count from 1, the slots and m_points from 0: P1 fills m_points[0] through
    // slotP0.
    connect(p1Button, &QAbstractButton::pressed, this, &Rotation3View::slotP0);
    connect(p2Button, &QAbstractButton::pressed, this, &Rotation3View::slotP1);
    connect(p3Button, &QAbstractButton::pressed, this, &Rotation3View::slotP2);
    QTimer::singleShot(InitDelayMs, this, &Rotation3View::init);
}

Rotation3View::~Rotation3View()
{
    m_updateTimer->stop();
    m_poll->stop();
    // The display reads its item to the end.
    delete angleDisplay;
    angleDisplay = nullptr;
    qDeleteAll(m_records);
    m_records.clear();
}

bool Rotation3View::polling() const
{
    return m_poll->isActive();
}

void Rotation3View::init()
{
    preview->initWorkview();
    preview->setPreviewMode(true);
    QTimer::singleShot(RefreshDelayMs, this, &Rotation3View::refreshFlip);
}

void Rotation3View::refreshFlip()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    // A switch that changes here emits toggled and so runs updateFlip at once on a visible panel,
    // still with the old angle. The timer started at the end draws again with the stored one.
    mirrorXSwitch->setChecked(iround(storedValue(cnc, QStringLiteral("nc-transform-flip-x"))) != 0);
    mirrorYSwitch->setChecked(iround(storedValue(cnc, QStringLiteral("nc-transform-flip-y"))) != 0);
    m_transform.setAngle(storedValue(cnc, QStringLiteral("nc-transform-angle")));
    m_transform.setAngleSheet(storedValue(cnc, QStringLiteral("nc-transform-angle-sheet")));
    angleDisplay->setText(QString::asprintf("%5.1f", m_transform.angle));
    if (KJob)
        m_updateTimer->start();
}

void Rotation3View::takeFlags()
{
    m_transform.mirrorX = mirrorXSwitch->isChecked();
    m_transform.mirrorY = mirrorYSwitch->isChecked();
    m_transform.swapXY = false;
    m_transform.scale = 1.0;
}

void Rotation3View::updateFlip()
{
    // A direct call also serves a pending timer shot, so the job is not transformed twice.
    m_updateTimer->stop();
    // A hidden panel leaves the job alone: transforming a large job holds the window, and the
    // panel transforms it anew when it is shown.
    if (!isVisible())
        return;
    takeFlags();
    if (KJob) {
        KJob->scaleXY(&m_records, &m_transform, true);
    } else {
        qDeleteAll(m_records);
        m_records.clear();
    }
    // Told in both cases, since the records it was given before may just have been deleted.
    preview->changeProgram(&m_records);
    ++m_updates;
}

void Rotation3View::checkboxChanged()
{
    updateFlip();
}

QPointF Rotation3View::machineXY() const
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !cnc->devDrive())
        return QPointF();
    const ZelXPoint p = cnc->devDrive()->machinePosition();
    return QPointF(p.x, p.y);
}

void Rotation3View::slotP0()
{
    // The position is read before the lines run, as they set the origin and call a tool.
    m_points[0] = machineXY();
    // One short run: a second direct run would be refused while the first one runs.
    runDirect({SetOrigin, ToolSix});
}

void Rotation3View::slotP1()
{
    m_points[1] = machineXY();
    // With P1 at (0, 0) and P2 at (-10, 100) the line points to 95.71 degrees, which leaves an
    // angle of 5.71, give or take a full turn.
    const QPointF d = m_points[1] - m_points[0];
    // The direction of P1 to P2 less a quarter turn: P2 lies on the Y edge above P1.
    measured(-CalcAngle(d.y(), d.x()) * 180.0 / M_PI, d);
}

void Rotation3View::slotP2()
{
    m_points[2] = machineXY();
    // P3 lies along the X edge, so its direction is the angle itself: (100, 10) gives 5.71
    // degrees. P2 and P3 set the same angle, and the one pressed last counts.
    const QPointF d = m_points[2] - m_points[0];
    measured(CalcAngle(d.x(), d.y()) * 180.0 / M_PI, d);
}

void Rotation3View::measured(double degrees, const QPointF &difference)
{
    qDebug() << "Rotation3View: dx" << difference.x() << "dy" << difference.y() << "angle"
             << degrees;
    m_transform.setAngle(degrees);
    angleDisplay->setText(QString::asprintf("%1.2f", degrees));
    updateFlip();
}

void Rotation3View::testAngle()
{
    bool ok = false;
    const double degrees = angleDisplay->text().simplified().toDouble(&ok);
    if (!ok || !std::isfinite(degrees) || std::fabs(degrees - m_transform.angle) <= AngleTolerance)
        return;
    m_transform.setAngle(degrees);
    updateFlip();
}

QByteArray Rotation3View::importLines(const QString &text)
{
    QByteArray bytes;
    // "G21; ;G90 X0" becomes the two lines "G21" and "G90 X0", each ended by CR LF.
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString line = part.simplified();
        // A part of blanks only is no line.
        if (!line.isEmpty())
            bytes += line.toLatin1() + "\r\n";
    }
    return bytes;
}

void Rotation3View::generate()
{
    takeFlags();
    qDebug() << "Rotation3View::generate()";
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    ZelJob *job = KJob;
    if (!FlipWidget::mayWriteJob(cnc, job))
        return;
    const QString source = FlipWidget::jobFileName(job);
    // The job loaded now is written, never the records of an earlier preview.
    updateFlip();
    // Without this stop a job with no records would become a file of header and footer lines
    // alone.
    if (m_records.isEmpty()) {
        kmessage(QStringLiteral("Prg2GCode: Input Prg is Empty!"), 1);
        return;
    }
    const QString name = FlipWidget::rotatedName(source);
    // One file, written whole or not at all: the writer tells the operator why not.
    const QByteArray bytes =
        importLines(cnc->dxf_header) +
        KGCodeWriter(cnc->gcodeWriterSettings()).text(m_records, &m_transform, true, job) +
        importLines(cnc->dxf_footer);
    // After a failed write the present job stays loaded and the panel stays open.
    if (!writeBytes2file(bytes, name, false))
        return;
    // The file already holds the rotated coordinates. The next show sets the angle back to 0, so
    // the rotation is not applied to them a second time.
    cnc->loadJobFile(name, true, false, false);
    cnc->slotShowWork();
    if (parentWidget())
        parentWidget()->hide();
}

void Rotation3View::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int s = m_size;
    preview->setGeometry(10, 10, qMax(0, w / 2 - 20), qMax(0, h - 20));
    mirrorXSwitch->move(w / 2 + 10, 10);
    mirrorYSwitch->move(w / 2 + s + 20, 10);
    okButton->move(w - s - 10, 10);
    // The three buttons stand like the points on the sheet, P2 above P1 and P3 to its right. For a
    // size of 60 in a panel of 800 by 480 they sit at (410, 410), (410, 350) and (530, 410).
    p1Button->move(w / 2 + 10, h - s - 10);
    p2Button->move(w / 2 + 10, h - 2 * s - 10);
    p3Button->move(w / 2 + 2 * s + 10, h - s - 10);
    angleDisplay->setGeometry(w / 2 + 2 * s + 10, h - 7 * s / 4 - 10, s, s / 2);
    const std::pair<QLabel *, KSvgButton *> labels[] = {
        {p1Label, p1Button}, {p2Label, p2Button}, {p3Label, p3Button}};
    for (const auto &entry : labels) {
        entry.first->adjustSize();
        entry.first->move(entry.second->pos() + QPoint(30, -10));
    }
}

void Rotation3View::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    // The transform and the display go to 0 together, so the poll finds no difference. With the
    // points at (0, 0) as well, a P2 or P3 pressed before P1 is measured from there.
    m_transform.setAngle(0.0);
    angleDisplay->setText(QStringLiteral("0.0"));
    for (QPointF &p : m_points)
        p = QPointF(0.0, 0.0);
    runDirect({ToolSix});
    updateFlip();
    m_poll->start();
}

void Rotation3View::hideEvent(QHideEvent *event)
{
    // m_updateTimer may keep running: its shot does nothing in updateFlip while the panel is
    // hidden.
    m_poll->stop();
    NWidget::hideEvent(event);
}
