#include <tube/cad3d.h>

#include <core/kmessage.h>
#include <core/textformat.h>
#include <machine/zelcnc.h>
#include <screen/workviewbase.h>
#include <tube/model/cad3dproject.h>
#include <tube/model/kontour3d.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/view3d.h>
#include <tube/widget3d.h>

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int UpdateDelayMs = 100;
const QString LineEnd = QStringLiteral("\r\n");

ZelCNC *core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The pieces of a ';'-separated header or footer setting.
QStringList userLines(const QString &setting)
{
    return setting.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// A job refused before any line is made: logged and told to the operator.
void refuseJob(const QString &why)
{
    qCWarning(lcTube).noquote() << "CAD3D::generateTubePlasma: no job generated:" << why;
    kmessage(QStringLiteral("No tube job generated: %1").arg(why), 1);
}

} // namespace

CAD3D::CAD3D(QWidget *parent, KXmlItem *) : QWidget(parent), root(cad3dNewProject())
{
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    updateTimer.setSingleShot(true);
    updateTimer.setInterval(UpdateDelayMs);
    connect(&updateTimer, &QTimer::timeout, this, &CAD3D::updateTube);
}

CAD3D::~CAD3D() = default;

Widget3D *CAD3D::widget3d()
{
    if (!view) {
        view = new Widget3D(this);
        layout()->addWidget(view);
    }
    return view;
}

void CAD3D::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    widget3d();
    if (!shownOnce) {
        shownOnce = true;
        // After the view's own first show, which makes its viewer.
        QTimer::singleShot(0, this, &CAD3D::updateTube);
    }
}

void CAD3D::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (auto *cnc = core(); cnc && cnc->workview)
        cnc->workview->showCentral();
}

void CAD3D::updateTube()
{
    updateTimer.stop();
    StepCfg.clearSizes();
    Widget3D *w = widget3d();
    w->createGeometry(&root);
    generateConfig();
    w->getWires();
    KPart3d *part = w->getTubePart();
    switch (part->tubeType) {
    case 0:
        part->round4leads();
        break;
    case 1:
        part->rect4leads();
        break;
    case 3:
    case 4:
    case 6:
        part->h4leads();
        break;
    default:
        qCDebug(lcTube) << "ERROR::updateTube()::UNKNOWN_TUBE_TYPE::" << part->tubeType;
    }
    w->showContour(part, 0.0);
}

void CAD3D::generateConfig()
{
    KPart3d *part = widget3d()->getTubePart();
    if (!part)
        return;
    Kontour3d *left = part->leftEnd();
    Kontour3d *right = part->rightEnd();
    left->updateXtrema();
    right->updateXtrema();
    if (cad3d_settings.tube_chuck_position == 1)
        part->printData.xOffset = std::min(left->minX, right->minX);
    else if (cad3d_settings.tube_chuck_position == 2)
        part->printData.xOffset = std::max(left->maxX, right->maxX);
    jobValues = cad3d_settings;
    part->setBevel();
}

void CAD3D::copyPrintData(KPart3d *part)
{
    copyPrintData(part, jobValues);
}

void CAD3D::copyPrintData(KPart3d *part, const cad3d_settings_t &s)
{
    part3d_print_data_t &d = part->printData;
    d.tubeType = part->tubeType;
    d.process = 0;
    d.cutSpeed = s.cutspeed;
    d.cornerSpeed = s.corner_speed;
    d.liftHeight = s.lift_height;
    d.sizeA = part->effectiveWidth();
    d.sizeB = part->effectiveHeight();
    d.diameter = part->effectiveDiameter();
    d.diagonal = part->tubeType == 0 ? d.diameter : std::hypot(d.sizeA, d.sizeB);
    d.halfLeadSize = s.lead_size / 2.0;
    d.leadSize = s.lead_size;
    d.cutHeight = s.cutheight;
    d.cutHeight2 = s.cutheight;
    d.cornerRadius = part->effectiveCornerRadius();
    d.thickness = part->effectiveThickness();
    d.halfWebThickness = part->effectiveHalfWebThickness();
    d.flangeThickness = part->effectiveFlangeThickness();
    d.filletRadius = part->effectiveFilletRadius();
    d.pierceHeight = s.pierce_height;
    d.pierceTime = s.pierce_time;
    d.extraCut = s.extra_cut;
    d.probingOffset = s.probing_offset;
    d.creepFactor = s.extra_cut_creep_speed / 100.0;
    d.webAngle = s.h_web_angle;
    d.webRampUp = s.h_web_ramp_up;
}

QStringList CAD3D::jobHeader(const KPart3d &part, const QString &name, bool inch,
                             const QStringList &user)
{
    const part3d_print_data_t &d = part.printData;
    QStringList lines;
    lines << QStringLiteral("(") + name + QStringLiteral(")") + LineEnd
          << QStringLiteral("G90 G91.1 G40 G17") + LineEnd
          << (inch ? QStringLiteral("G20") : QStringLiteral("G21")) + LineEnd
          << QStringLiteral("G10L80 P7449 Q%1 (Set Tube Type)").arg(part.tubeType + 100) + LineEnd
          << tubeControllerLine(7450, d.diameter, "Set Tube Diameter")
          << QStringLiteral("G10L80 P7453 Q0 (Y-Tube Disable)") + LineEnd
          << tubeControllerLine(8080, d.diameter, "Diameter")
          << tubeControllerLine(8081, d.sizeA, "Profile SizeA")
          << tubeControllerLine(8082, d.sizeB, "Profile SizeB")
          << tubeControllerLine(8083, d.diagonal, "Profile Diagonal AB")
          << tubeControllerLine(8086, d.cutHeight, "Set PLC Cut Height")
          << tubeControllerLine(8087, d.pierceHeight, "Set PLC Pierce Height");
    QString lift =
        printCoordinateS(QStringLiteral("(Lift)G90 G0 Z"), d.diameter / 2.0 + d.liftHeight);
    if (cad3d_settings.tube_pipe_orientation == 1)
        lift += QStringLiteral(" B0");
    else if (cad3d_settings.tube_pipe_orientation == 2)
        lift += QStringLiteral(" A0");
    lines << lift + LineEnd << QStringLiteral("M212 (  )") + LineEnd;
    for (const QString &line : user)
        lines << line + LineEnd;
    return lines;
}

QStringList CAD3D::jobFooter(const QStringList &user)
{
    QStringList lines;
    for (const QString &line : user)
        lines << line + LineEnd;
    lines << QStringLiteral("M30(End Program)") + LineEnd;
    return lines;
}

QString CAD3D::generateTubePlasma()
{
    KPart3d *part = widget3d()->getTubePart();
    const int along = cad3d_settings.tube_pipe_orientation;
    if (along != 1 && along != 2) {
        refuseJob(QStringLiteral("the tube orientation %1 is neither 1 (along X) nor 2 (along Y).")
                      .arg(along));
        return QString();
    }
    if (along == 2 && part->tubeType != 0) {
        refuseJob(QStringLiteral("only a round tube can be cut lying along Y (orientation 2)."));
        return QString();
    }
    if ((part->tubeType == 0 || part->tubeType == 1) &&
        (part->leftEnd()->segments.isEmpty() || part->rightEnd()->segments.isEmpty())) {
        qCWarning(lcTube) << "Part==Left or Part==Right is Empty, no job generated";
        return QString();
    }

    ZelCNC *cnc = core();
    QString folder = programFolder;
    if (folder.isEmpty() && cnc) {
        const QStringList folders = cnc->jobFolders();
        if (!folders.isEmpty())
            folder = folders.first();
    }
    if (folder.startsWith(QLatin1Char('~')))
        folder.replace(0, 1, QDir::homePath());
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString name = QStringLiteral("Tube-%1.nc").arg(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MMdd-hhmm")));
    const QString path = QDir(folder).filePath(name);

    copyPrintData(part);
    QStringList lines = jobHeader(*part, name, zelcnc && zelcnc->inchDisplay(),
                                  cnc ? userLines(cnc->dxf_header) : QStringList());

    if (View3d)
        View3d->setTubeOffset();
    // The running rotation and tilt start at 0 for the file.
    double a = 0.0;
    double b = 0.0;
    part->generateGCode(lines, a, b,
                        cad3d_settings.tube_chuck_position == 2 ? -part->maxX : 0.0);

    lines << jobFooter(cnc ? userLines(cnc->dxf_footer) : QStringList());

    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        for (const QString &line : qAsConst(lines))
            written = written && file.write(line.toLatin1()) >= 0;
        written = written && file.commit();
    }
    if (!written) {
        qCWarning(lcTube).noquote() << "Error open for write file:" << path;
        kmessage(QStringLiteral("The tube job \"%1\" could not be written; the job loaded before "
                                "stays.")
                     .arg(path),
                 1);
        return QString();
    }
    if (cnc)
        cnc->loadJobFile(path, false, false, false);
    return path;
}
