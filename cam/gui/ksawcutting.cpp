/*
 * Turns the strip's displays and axis switch into a program of parallel cuts, with the profile
 * item as the link between screen and program. init() fills the controls from the item, a changed
 * display runs validateData(), and play() stores the controls through accept() before
 * buildProgram() reads the same item back, together with attributes that have no control here,
 * such as "tool-lift" and "skip-1st". The finished lines then go to confirmDirectRun() or through
 * writeJob() into a file. Attributes are written under the registry's document lock.
 */
#include <cam/gui/ksawcutting.h>

#include <cam/gui/sawjobfile.h>
#include <machine/zelcnc.h>
#include <screen/k2display.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/slabel.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace
{

const QString SawItem = QStringLiteral("cnc-saw-cutting");
// The bracketed expression is evaluated when the line runs, and G53 makes it a machine coordinate,
// so the height does not depend on the work offset.
const QString MachineLift = QStringLiteral("G90 G53 G0 Z [#5433 - 0.5]");
// Bounds the line list held in memory: a cut adds at most five lines, so the limit means about
// 500000 of them.
constexpr int MaxCuts = 100000;

// An attribute read as a number, or `fallback` when it is missing or no number.
double number(const KXmlItem *item, const QString &name, double fallback, bool *ok = nullptr)
{
    bool read = false;
    const double value = item->attribute(name).toDouble(&read);
    if (ok)
        *ok = read;
    return read ? value : fallback;
}

// Only whole decimal numbers count as read: "12" gives 12, while "12.5" gives the fallback.
int integer(const KXmlItem *item, const QString &name, int fallback, bool *ok = nullptr)
{
    bool read = false;
    const int value = item->attribute(name).toInt(&read, 10);
    if (ok)
        *ok = read;
    return read ? value : fallback;
}

// A cut-line end; an unreadable one is replaced in the item (no save asked for it).
int lineEnd(KXmlItem *item, const QString &name, int fallback)
{
    bool ok = false;
    const int value = integer(item, name, fallback, &ok);
    if (!ok) {
        if (ZelCNC *cnc = zelCore()) {
            QMutexLocker lock(cnc->registry().documentLock());
            item->setAttribute(name, QString::number(fallback));
        }
    }
    return value;
}

QString homeExpanded(QString path)
{
    return path.replace(QLatin1Char('~'), QDir::homePath());
}

// Whether a file can be made in `folder`, tried with a temporary file of its own name.
bool folderWritable(const QString &folder)
{
    // The probe is deleted when it goes out of scope, so a successful test leaves no file behind.
    QTemporaryFile probe(folder + QStringLiteral("/.saw-cutting-XXXXXX"));
    return probe.open();
}

// A value field framed in its text's colour, so that fields side by side and one above the
// other read as fields of their own rather than one light bar.
K2Display *addDisplay(QVBoxLayout *column, QWidget *parent)
{
    auto *display = new K2Display(parent, nullptr);
    display->setFrameStyle(QFrame::Box | QFrame::Plain);
    display->setLineWidth(2);
    column->addWidget(display, 1);
    return display;
}

} // namespace

KSawCutting::KSawCutting(QWidget *parent, KXmlItem *) : NWidget(parent)
{
    // The strip paints its own ground, on which its captions' text colour reads, whatever
    // the screen around it shows.
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    playButton = new KSvgButton(this, QStringLiteral("player-play"), 60);
    playButton->setFixedSize(60, 60);
    row->addWidget(playButton);
    axisSwitch = new KSvgToggleSwitch(nullptr, this);
    axisSwitch->setSkins(QStringLiteral("saw/saw-x;saw/saw-y"), QStringLiteral("empty"));
    axisSwitch->setFixedSize(60, 60);
    row->addWidget(axisSwitch);

    // Adds a captioned column to the row and returns its layout, so that more than one display can
    // be stacked under a caption, as the two speeds are.
    auto column = [this, row](const QString &caption) {
        auto *layout = new QVBoxLayout;
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = new SLabel(caption, this);
        label->setWordWrap(true);
        label->setFixedSize(120, 20);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        row->addLayout(layout);
        return layout;
    };
    QVBoxLayout *cuts = column(tr("Cuts number"));
    cutsDisplay = addDisplay(cuts, this);
    QVBoxLayout *speeds = column(tr("Down/Cut Speed"));
    downSpeedDisplay = addDisplay(speeds, this);
    cutSpeedDisplay = addDisplay(speeds, this);
    distanceDisplay = addDisplay(column(tr("Distance")), this);
    thicknessDisplay = addDisplay(column(tr("Thickness")), this);

    closeButton = new KSvgButton(this, QStringLiteral("saw/saw-close"), 60);
    closeButton->setFixedSize(60, 60);
    row->addWidget(closeButton);

    // One slot serves all five, since validateData() checks every display again and dataValid has
    // to stand for the whole strip.
    for (K2Display *display :
         {cutsDisplay, downSpeedDisplay, cutSpeedDisplay, distanceDisplay, thicknessDisplay})
        connect(display, &K2Display::dataChanged, this, &KSawCutting::validateData);
    connect(playButton, &QAbstractButton::released, this, &KSawCutting::play);
    connect(closeButton, &QAbstractButton::released, this, &QWidget::hide);
    // Comes last because it writes into the displays and the switch created above.
    init();
}

void KSawCutting::init()
{
    ZelCNC *cnc = zelCore();
    KXmlItem *item = cnc ? cnc->getItem(SawItem) : nullptr;
    if (!item)
        return;
    const std::pair<const char *, K2Display *> shown[] = {{"distance", distanceDisplay},
                                                          {"cuts", cutsDisplay},
                                                          {"thickness", thicknessDisplay},
                                                          {"cut-speed", cutSpeedDisplay},
                                                          {"down-speed", downSpeedDisplay}};
    for (const auto &entry : shown) {
        const QString text = item->attribute(QLatin1String(entry.first));
        bool ok = false;
        text.toDouble(&ok);
        // A missing attribute or text that is no number leaves the display as it was.
        if (ok)
            entry.second->setText(text);
    }
    // "1" selects the Y saw; any other value, or none, selects X.
    axisSwitch->setChecked(item->attribute(QStringLiteral("axis")) == QLatin1String("1"));
}

void KSawCutting::validateData()
{
    bool valid = true;
    for (K2Display *display :
         {distanceDisplay, cutsDisplay, thicknessDisplay, cutSpeedDisplay, downSpeedDisplay}) {
        const QString text = display->text().simplified();
        // Empty text passes here. buildProgram() then uses its default for that value, or builds
        // nothing when it is the distance that is empty.
        bool ok = text.isEmpty();
        if (!ok)
            text.toDouble(&ok);
        display->setBColor(QColor(ok ? normalColor : QStringLiteral("#f04040")));
        valid = valid && ok;
    }
    dataValid = valid;
}

void KSawCutting::accept()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !isVisible())
        return;
    KXmlItem *item = cnc->getItem(SawItem);
    if (!item)
        item = cnc->addItem(SawItem, 0);
    if (!item)
        return;
    {
        // The lock covers only the attribute writes and is released before saveXml() is called.
        QMutexLocker lock(cnc->registry().documentLock());
        item->setAttribute(QStringLiteral("distance"), distanceDisplay->text());
        item->setAttribute(QStringLiteral("cuts"), cutsDisplay->text());
        item->setAttribute(QStringLiteral("axis"),
                           axisSwitch->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        item->setAttribute(QStringLiteral("thickness"), thicknessDisplay->text());
        item->setAttribute(QStringLiteral("cut-speed"), cutSpeedDisplay->text());
        item->setAttribute(QStringLiteral("down-speed"), downSpeedDisplay->text());
    }
    cnc->saveXml(false);
}

// Reads all settings first, then chooses the saw, then emits the cuts through the small lambdas
// below, which share and advance the cut-line ends.
bool KSawCutting::buildProgram(KXmlItem *item, QStringList &lines, bool &generate)
{
    lines.clear();
    if (!item)
        return false;
    // The distance is the one value without a default; 0 as read from the item is accepted and
    // puts all cuts on the same line.
    bool distanceRead = false;
    const double distance = number(item, QStringLiteral("distance"), 0, &distanceRead);
    if (!distanceRead)
        return false;
    const int cuts = integer(item, QStringLiteral("cuts"), 1);
    if (cuts > MaxCuts) {
        kmessage(tr("Too many saw cuts: %1 (at most %2).").arg(cuts).arg(MaxCuts), 1);
        return false;
    }
    const double thickness = number(item, QStringLiteral("thickness"), 0);
    const double cutSpeed = number(item, QStringLiteral("cut-speed"), 1000);
    const double downSpeed = number(item, QStringLiteral("down-speed"), 500);
    const bool ySaw = integer(item, QStringLiteral("axis"), 0) != 0;
    bool topRead = false;
    const int moveToTop = integer(item, QStringLiteral("move-to-top"), 1, &topRead);
    bool liftRead = false;
    const double toolLift = number(item, QStringLiteral("tool-lift"), 0, &liftRead);
    // The work-coordinate lift needs both attributes readable and "move-to-top" 0. With
    // "tool-lift" 15 the move is then "G90 G0 Z15.00"; if either is missing, the machine lift is
    // used.
    const bool machineLift = !(liftRead && topRead && moveToTop == 0);
    double minX = lineEnd(item, QStringLiteral("min-x"), 0);
    double minY = lineEnd(item, QStringLiteral("min-y"), 0);
    double maxX = lineEnd(item, QStringLiteral("max-x"), 1000);
    double maxY = lineEnd(item, QStringLiteral("max-y"), 1000);
    generate = item->attribute(QStringLiteral("generate")) == QLatin1String("yes");
    const int toolX = integer(item, QStringLiteral("tool-x"), 0);
    const int toolY = integer(item, QStringLiteral("tool-y"), 0);
    const bool skipFirst = item->attribute(QStringLiteral("skip-1st")) == QLatin1String("1");

    const QString topMove =
        machineLift ? MachineLift : QString::asprintf("G90 G0 Z%5.2f", toolLift);
    lines << QStringLiteral("G90") << QStringLiteral("N01 ") + topMove;
    if (!ySaw) {
        if (toolX != 0)
            lines << QString::asprintf("M6 T%d", toolX);
        lines << QStringLiteral("M220 (turn on saw-X)");
        // The X saw cuts from min-x to max-x at one Y, which starts at 0 and is advanced by
        // step(); the stored Y ends are not used.
        minY = maxY = 0;
    } else {
        if (toolY != 0)
            lines << QString::asprintf("M6 T%d", toolY);
        lines << QStringLiteral("M221 (turn on saw-Y)");
        // The mirror case: cuts run from min-y to max-y, and X starts at 0 and advances.
        minX = maxX = 0;
    }
    auto approach = [&] { lines << QString::asprintf("G90 G0 X%5.1f Y%5.1f", minX, minY); };
    // Expects the tool to be above the start point already, so an approach() must come before it.
    // The closing topMove lifts the saw before the next approach crosses the material.
    auto cutBlock = [&] {
        lines << QStringLiteral("G90 G0 Z0");
        // Thickness is stored as a positive number and negated here: 18 plunges to Z-18.00. At 0
        // or below there is no plunge and the cut runs at Z0.
        if (thickness > 0)
            lines << QString::asprintf("G90 G1 Z%5.2f F%5.1f", -thickness, downSpeed);
        lines << QString::asprintf("G90 G1 X%5.1f Y%5.1f F%5.1f", maxX, maxY, cutSpeed);
        lines << topMove;
    };
    // Moves both ends of the cut line together, which keeps the cut parallel to its axis.
    auto step = [&] {
        if (!ySaw) {
            minY += distance;
            maxY = minY;
        } else {
            minX += distance;
            maxX = minX;
        }
    };
    // Both branches make the same number of cuts and differ in where they begin: with distance 50
    // and 3 cuts they lie at 0, 50 and 100 here, and at 50, 100 and 150 when the first is skipped.
    if (!skipFirst) {
        approach();
        for (int cut = 0; cut < cuts; ++cut) {
            cutBlock();
            // No step after the last cut, so the program does not travel to a position where
            // nothing is cut.
            if (cut < cuts - 1) {
                step();
                approach();
            }
        }
    } else {
        for (int cut = 0; cut < cuts; ++cut) {
            step();
            approach();
            cutBlock();
        }
    }
    lines << QStringLiteral("M222 (turn off saw)") << QStringLiteral("M420 (go to parking)")
          << QStringLiteral("M30");
    return true;
}

void KSawCutting::play()
{
    ZelCNC *cnc = zelCore();
    if (!dataValid || !cnc)
        return;
    // Must come before buildProgram(), which reads the item and not the displays.
    accept();
    QStringList lines;
    bool generate = false;
    if (!buildProgram(cnc->getItem(SawItem), lines, generate))
        return;
    if (!generate) {
        QString question = tr("Run Saw cutting macro. Are you sure?");
        cnc->confirmDirectRun(question, lines);
        return;
    }
    writeJob(lines);
}

void KSawCutting::writeJob(const QStringList &lines)
{
    ZelCNC *cnc = zelCore();
    // The job folders are tried in their listed order, then the network folders. The first that
    // exists and takes a file wins; when none does, lastFile keeps its earlier value.
    QStringList candidates = cnc->xml_cfg.dnc_folder.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    candidates += cnc->xml_cfg.network_folders;
    for (const QString &candidate : qAsConst(candidates)) {
        const QFileInfo folder(homeExpanded(candidate));
        if (!folder.isDir())
            continue;
        const QString path = folder.absoluteFilePath();
        if (!folderWritable(path))
            continue;
        lastFile = path + QStringLiteral("/_saw_cutting_.nc");
        writeAndLoadSawJob(cnc, lines, lastFile);
        return;
    }
}
