// G-variable writes with an effect on the cutting processes: torch height control and arc
// voltage, the plasma power supply, the PLC's process timings and heights, oxy-fuel, laser and
// waterjet, spindle and coolant, the camera shot, the height map and the delayed job
// operations.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>
#include <machine/zelmeasurementbase.h>

#include <core/fileutils.h>
#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/kcutchartsbase.h>
#include <machine/khyperthermcombase.h>
#include <machine/plcitemscale.h>
#include <nc/kheightmap.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <cmath>

// Two values closer than this count as equal for the compared writes.
// The serial protocol of the plasma power supply.
static const int SerialPlasmaControl = 3;
// A serial-protocol variable written with this asks the supply instead of being stored.
static const int SupplyRequest = 999999;
static const int LaserPresetSaveMs = 100;
static const int ZPathDelayMs = 300;
// The delayed job operations take delays strictly between these, in ms.
static const double DelayMinMs = 500;
static const double DelayMaxMs = 2000;

// Arms a single-shot job timer, connecting it to its slot on first use.
template <typename Slot> static void arm(ZelCNC *cnc, QTimer &timer, int ms, Slot slot)
{
    // A new QTimer is not single-shot, so this flag also marks whether the slot is connected.
    // Connecting on each call instead would run the slot once per earlier write at each timeout.
    if (!timer.isSingleShot()) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, cnc, slot);
    }
    // Starting a running timer restarts it, so a second write before the timeout replaces the
    // pending delay and the slot runs once.
    timer.start(ms);
}

// Returns the item's own "KX" factor when it reads as a finite number, else the caller's fallback:
// with a fallback of 100, "KX" of "10" gives 10 and a missing one gives 100. The item is
// dereferenced unchecked, so callers must pass a non-null one. Only the attribute read holds the
// document lock; the text is parsed after it is released.
double plcItemScale(ZelCNC &core, const KXmlItem *item, double fallback)
{
    QString attribute;
    {
        QMutexLocker lock(core.registry().documentLock());
        attribute = item->attribute(QStringLiteral("KX"));
    }
    double k = 0;
    return readFiniteNumber(attribute, k) ? k : fallback;
}

// Divides by the Kv setting and reports whether it could: 120 with a Kv of 20 gives 6. With a Kv
// of 0 it logs, returns false and leaves `out` untouched, so callers must use `out` only after a
// true result.
bool ZelCNC::divideByKv(int n, double value, double &out)
{
    if (thc_arc_voltage_kv == 0.0) {
        qDebug() << "G-variable" << n << ": arc voltage divider Kv is 0, nothing divided";
        return false;
    }
    out = value / thc_arc_voltage_kv;
    return true;
}

// Picks the handler by variable number; the first matching branch wins, and a number that no
// branch claims goes to comparedStore. Each branch does its own storing, so a new one must call
// setVariable itself if the value is to be kept. `v` is the rounded value for switches and command
// numbers, `x` the value as written.
void ZelCNC::processEffect(int n, double x)
{
    const int v = iround(x);
    if (n == 5702 || inRange(n, 7011, 7020) || inRange(n, 7593, 7595) ||
        inRange(n, 9795, 9800)) {
        arcVoltageEffect(n, x);
    } else if (n == 7156 || inRange(n, 7467, 7473) || inRange(n, 7652, 7663) || n == 7675 ||
               n == 8272) {
        plasmaSupplyEffect(n, x);
    } else if (n == 7603 || n == 7604 || inRange(n, 7640, 7649)) {
        plcTimingEffect(n, x);
    } else if (n == 7495 || n == 8131 || n == 8133 || n == 8140 || n == 8299 || n == 8472 ||
               n == 8473 || n == 8503 || n == 8504 || inRange(n, 8777, 8779) ||
               inRange(n, 12000, 12159)) {
        laserEffect(n, x);
    } else if (n == 9375) {
        setMotionOverspeedWJ(x);
        setVariable(n, x);
    } else if (n == 9379) {
        waterJetSlowMode(x);
        setVariable(n, x);
    } else if (n == 7370) {
        spindle_state = v != 0 ? 1 : 0;
        // 7073 acts as a percentage of 7371: 50 and 12000 give 6000. Switching off writes 0
        // instead.
        setVariable(8640, v != 0 ? getFVariable(7073) / 100 * getFVariable(7371) : 0.0);
        setVariable(n, x);
    } else if (n == 7371) {
        // The speed is cut to a whole number, not rounded (1200.9 becomes 1200), and what is
        // stored is the value spindleSpeedReceived returns, not the one written.
        if (comparedChange(n, x))
            setVariable(n, spindleSpeedReceived(int(x)));
    } else if (n == 7372 || n == 7373) {
        (n == 7372 ? coolant_flood : coolant_mist) = v != 0 ? 1 : 0;
        setVariable(n, v != 0 ? 1 : 0);
    } else if (n == 7094) {
        qDebug() << "GVAR_CAMERA_SHOT:::" << x;
        cameraTakeShot(v);
        // The variable passes through 0 before it takes the shot number, so a repeated shot with
        // the same number is again a change of value. A write of about 0 leaves it at 0.
        setVariable(n, 0);
        if (std::fabs(x) >= CompareTolerance)
            setVariable(n, v);
    } else if (n == 5740) {
        if (comparedChange(n, x))
            heightMapEffect(v);
    } else if (n == 9390 || n == 9391) {
        // The limits themselves are excluded: 500 and 2000 arm nothing, 501 does. The delay is not
        // stored in the variable, whether accepted or not.
        if (x > DelayMinMs && x < DelayMaxMs) {
            if (n == 9390)
                arm(this, m_pierceArrayTimer, int(x), qOverload<>(&ZelCNC::generatePierceArray));
            else
                arm(this, m_refreshJobTimer, int(x), &ZelCNC::refreshJob);
        }
    } else if (n == 9394) {
        // Only 99 starts the handler; other values are dropped without being stored.
        if (x == 99)
            arm(this, m_zPathTimer, ZPathDelayMs, &ZelCNC::zPathHandler);
    } else {
        comparedStore(n, x);
    }
}

// Handles the height control numbers. 7593 is treated first, ahead of the comparison; the others
// go on only when comparedChange reports a change, so what a case does beyond storing happens only
// then.
void ZelCNC::arcVoltageEffect(int n, double x)
{
    // Read before anything is written, because 7012 and 9795 compare the new value with it to
    // decide whether to pass it on.
    const double stored = getFVariable(n);
    const int v = iround(x);
    double divided = 0;
    // Handled before the comparison, so writing the same step again sends it again. What is sent
    // is divided and rounded: 9 with a Kv of 4 is 2.25 and goes out as 2. With a Kv of 0 the value
    // is stored but nothing is sent.
    if (n == 7593) {
        setVariable(n, x);
        if (divideByKv(n, x, divided)) {
            const int sent = iround(divided);
            sendExtVariable(4320, sent);
            qDebug() << "(2)EXT_HCONTROL_MEASURE1_STEP:::" << sent;
        }
        return;
    }
    if (!comparedChange(n, x))
        return;
    switch (n) {
    case 5702:
        addItem(QStringLiteral("cnc-gvariable-5702"), x);
        setPItem(QStringLiteral("plc-var-thc-enabled"), x);
        setThcEnabled(v);
        return;
    case 7011:
        // A new main reference starts without an adjustment: 7012 is set back to 0 before the
        // reference is passed on with index 0.
        setVariable(7011, x);
        setVariable(7012, 0);
        updateArcVoltageRef(x, true, 0);
        return;
    case 7012: {
        // Only a change of the rounded adjustment is passed on: from 0.2 to 0.4 both round to 0,
        // so updateArcVoltageAdj is not called. The divided references below are rewritten in
        // either case, and the store after them keeps the fraction.
        if (v != iround(stored)) {
            setVariable(7012, x);
            updateArcVoltageAdj(x);
        }
        // Each reference has a partner holding reference / Kv + adjustment: 7011 writes 7013, the
        // others the number after their own (7015, 7017, 7019). With 7014 at 120, Kv 20 and an
        // adjustment of 2, 7015 becomes 8.
        for (int reference : {7011, 7014, 7016, 7018}) {
            if (divideByKv(n, getFVariable(reference), divided))
                setGVariable(reference + (reference == 7011 ? 2 : 1), divided + x);
        }
        setVariable(7012, x);
        return;
    }
    case 7014:
    case 7016:
    case 7018:
        if (n == 7014)
            qDebug() << "(addr==GVAR_THC1_ARC_VOLTAGE_REF)//7014" << x << "/" << thc_arc_voltage_kv
                     << "?????";
        if (divideByKv(n, x, divided))
            setGVariable(n + 1, divided + getFVariable(7012));
        // Maps 7014, 7016 and 7018 to the indexes 1, 2 and 3; index 0 belongs to 7011.
        updateArcVoltageRef(x, true, (n - 7012) / 2);
        setVariable(n, x);
        return;
    case 7020:
        // The item is compared and changed under the document lock, but display and signal wait
        // until it is released, so no directly connected slot runs while the lock is held.
        // `changed` carries the result out of the locked block.
        if (KXmlItem *item = getPItem(QStringLiteral("plc-var-lift-height"))) {
            bool changed = false;
            {
                QMutexLocker lock(m_registry.documentLock());
                changed = std::fabs(item->Value - x) > CompareTolerance;
                if (changed)
                    item->setValue(x);
            }
            if (changed) {
                updateDisplay(item);
                emit itemPlcValueChanged(item->message());
            }
        }
        setVariable(n, x);
        return;
    case 7594:
    case 7595: {
        double &member = n == 7594 ? thc_kerf_ref : thc_kerf_diff;
        // These two are compared with the member in use, not with the stored variable. A
        // difference of up to 0.01 is dropped whole: no store and no message.
        if (std::fabs(x - member) <= 0.01)
            return;
        setVariable(n, x);
        member = x;
        if (n == 7594)
            sendHControlAlarmRef();
        else
            sendHControlAlarmDiff();
        return;
    }
    // The item and the percentage follow each accepted write, but the variable and the PLC only a
    // step above 0.5 from the stored value. Small steps add up, as the stored value stays behind:
    // from 50, a write of 50.4 is held back, and 50.8 after it is sent. The inner block releases
    // plcEventsLock before sendPLCEvents is called.
    case 9795:
        setItem(QStringLiteral("thc-low-speed"), x);
        {
            QMutexLocker lock(&plcEventsLock);
            thc_low_speed_percent = x;
        }
        if (std::fabs(x - stored) > 0.5) {
            setVariable(n, x);
            sendPLCEvents(0);
        }
        return;
    case 9796:
        setItemAttribute(QStringLiteral("thc-low-speed"), QStringLiteral("radius"),
                         QString::number(x, 'f', 6));
        thc_low_speed_radius = x;
        setVariable(n, x);
        // The limit lies just below 15.04, so that a version held as that decimal passes in spite
        // of binary rounding. The one radius is sent twice, in the pulses of axis 0 and of axis 1:
        // at 400 pulses per unit, 2 becomes 800.
        if (firmwareVersion() > 15.0399) {
            sendExtVariable(1104, iround(x * pulsesPerUnit(0)));
            sendExtVariable(1105, iround(x * pulsesPerUnit(1)));
        }
        return;
    case 9797:
        setItem(QStringLiteral("cnc-height-control-speed"), x);
        thc_speed = x;
        setVariable(n, x);
        // A speed that rounds below 1 stands for the rapid speed of axis 2 times 60: 0.4 sends
        // that, 1500 sends 1500. The member and the variable keep the value as written.
        if (thc_axis_plus0)
            sendExtVariable(8034, v >= 1 ? v : iround(rapidSpeed(2) * 60));
        return;
    case 9799:
        setTHC_PI_ratio(x);
        setVariable(n, x);
        return;
    // Stored as a plain 0 or 1, and the item is added only when switching on.
    case 9800:
        if (x > 0.5) {
            addItem(QStringLiteral("cnc-gvariable-9800"), 1.0);
            setVariable(n, 1);
        } else {
            setVariable(n, 0);
        }
        return;
    default:
        setVariable(n, x);
        return;
    }
}

// Handles the supply's numbers. `supply` is fetched only under the serial protocol and stays null
// otherwise, so testing it covers both another protocol and an absent supply object.
void ZelCNC::plasmaSupplyEffect(int n, double x)
{
    const int v = iround(x);
    const bool serial = plasma_control == SerialPlasmaControl;
    KHyperthermComBase *supply = serial ? hyperthermCom() : nullptr;
    switch (n) {
    case 7156:
        if (comparedChange(n, x))
            setPlasmaProcessCurrent(v);
        return;
    case 7467:
    case 7468:
    case 7469:
    case 7471:
        if (!serial)
            return;
        // These four are ignored under another protocol. Under the serial one, an ordinary value
        // is stored, while the request number calls the supply and is never stored; without a
        // supply object the request does nothing.
        if (v != SupplyRequest) {
            setVariable(n, x);
        } else if (supply) {
            if (n == 7467)
                supply->testCutflowGasesOff();
            else if (n == 7468)
                supply->getErrorCode();
            else if (n == 7469)
                supply->getStatusCode();
            else
                supply->getFirmwareVersion();
        }
        return;
    case 7472:
    case 7473:
        // No comparison here: each write starts or stops the gas test again, even with an
        // unchanged value. The variable is stored with or without a supply.
        if (supply) {
            if (n == 7472)
                v != 0 ? supply->testCutflowGasesOn() : supply->testCutflowGasesOff();
            else
                v != 0 ? supply->testPreflowGasesOn() : supply->testPreflowGasesOff();
        }
        setVariable(n, x);
        return;
    case 7675:
        if (v != iround(getFVariable(n)))
            setSVariable(n, QString::number(v));
        setVariable(n, x);
        return;
    case 7660:
    case 7661:
    case 7662:
    case 7663:
        // The process record changes only when the rounded flow does: 40.2 to 40.4 stores the
        // variable and leaves the record alone. 60 to 61.5 also writes "61.5" into the record.
        if (v != iround(getFVariable(n))) {
            if (KCutchartsBase *store = cutcharts()) {
                CCutprocessData &record = store->currentRecord();
                // The order must match the numbers 7660 to 7663, since n - 7660 is the index: 7662
                // gives 2, the plasma cutflow.
                QString *const flows[] = {&record.autoPreflowPlasma, &record.autoPreflowShield,
                                          &record.autoCutflowPlasma, &record.autoCutflowShield};
                *flows[n - 7660] = QString::number(x, 'g', 6);
            }
            setVariable(n, x);
            if (plasma_control == SerialPlasmaControl)
                updateCutProcess();
            return;
        }
        setVariable(n, x);
        return;
    case 8272:
        // The preset number is kept rounded.
        if (v != iround(getFVariable(n))) {
            setVariable(n, v);
            cutchartPreset(v);
        }
        return;
    default:
        setVariable(n, x);
        return;
    }
}

// Switches to the cut chart file named by a preset's item: preset 3 reads "cnc-cutchart-preset-3",
// and a file of "a.db" becomes "Cutcharts/a.db". Laser cutting, profile type 4, a preset below 1,
// a missing item or an empty file name leave the present chart in use.
void ZelCNC::cutchartPreset(int preset)
{
    if (laser_cutting || xml_cfg.profile_type == 4 || preset < 1)
        return;
    QString database;
    {
        QMutexLocker lock(m_registry.documentLock());
        KXmlItem *item = getItem(QStringLiteral("cnc-cutchart-preset-%1").arg(preset));
        if (!item)
            return;
        const QString file = item->attribute(QStringLiteral("file"));
        if (file.isEmpty())
            return;
        database = QStringLiteral("Cutcharts/") + file;
        item->setAttribute(QStringLiteral("db_filename"), database);
    }
    KCutchartsBase *store = cutcharts();
    // Both sides are names relative to the profile folder, so they compare directly; a chart
    // already in use is not loaded again.
    if (store && store->uiConfig().db_filename == database)
        return;
    // Called for its side effect, not its result: it gives the store the new file name and path,
    // which must be in place before the charts are loaded.
    absoluteCutchartsPath(database);
    loadPlasmaCutcharts();
}

void ZelCNC::plcTimingEffect(int n, double x)
{
    // Heights go to the PLC in 1/1000 on the extra height-control axis, else in 1/100; an item
    // with a numeric "KX" takes that factor instead, as the cut chart apply writes it, so
    // publishing an applied process leaves its PLC values as they are.
    const double heightScale = thc_axis_plus0 ? 1000 : 100;
    // Writes the first item that exists, so the "ihc" one takes precedence over the plain one. A
    // height of 3.8 goes out as 380 at scale 100 and as 3800 at 1000. With neither item present it
    // only logs.
    auto setFirst = [this](const char *first, const char *second, double x, double scale) {
        KXmlItem *item = getPItem(QLatin1String(first));
        if (!item)
            item = getPItem(QLatin1String(second));
        if (item)
            setPItem(item, x * plcItemScale(*this, item, scale));
        else
            qDebug() << "ZelCNC::setPItem: item not found:" << second;
    };
    switch (n) {
    case 7603:
        setPItem(QStringLiteral("plc-var-preheat-time"), 1000 * x);
        break;
    case 7604:
        setPItem(QStringLiteral("plc-var-soft-start-time"), 1000 * x);
        break;
    case 7640:
        setFirst("plc-var-ihc-pierce-time", "plc-var-pierce-time", x, 1000);
        break;
    case 7641:
        setFirst("plc-var-ihc-ignition-height", "plc-var-ignition-height", x, heightScale);
        break;
    case 7642:
        setFirst("plc-var-ihc-pierce-height", "plc-var-pierce-height", x, heightScale);
        break;
    case 7643:
        setFirst("plc-var-ihc-cutting-height", "plc-var-cutting-height", x, heightScale);
        break;
    case 7645:
        // 7645 passes its value on to 7011 and is then stored under its own number as well.
        setGVariable(7011, x);
        break;
    default:
        break;
    }
    // Reached from each case, so the variable keeps the unscaled value even when no PLC item was
    // found.
    setVariable(n, x);
}

// Works in three stages: the preset range, then numbers that skip the general comparison, then
// those that need comparedChange. A number moved between the two switches changes whether a
// repeated value acts again.
void ZelCNC::laserEffect(int n, double x)
{
    const double stored = getFVariable(n);
    const int v = iround(x);
    if (inRange(n, 12000, 12159)) {
        if (std::fabs(x - stored) > 0.01)
            setVariable(n, x);
        setLaserDieBoardParameter(n, x);
        // Restarted by each write to the range, changed or not, so writes that follow each other
        // within the wait push the timeout back.
        m_laserPresetTimer.start(LaserPresetSaveMs);
        return;
    }
    switch (n) {
    case 7495:
        if (std::fabs(x - stored) > 0.5) {
            updateOxySoftCuttingTime(x);
            sendPLCPidTasks(true);
        }
        setVariable(n, x);
        return;
    case 8299:
        // The sense is inverted: 1 disables the ramp, 0 enables it.
        x > 0.5 ? laserDisableRAMP() : laserEnableRAMP();
        setVariable(n, x);
        return;
    case 8472:
        reloadLaserPresetTab(v);
        setVariable(n, x);
        return;
    case 8473:
        setVariable(n, x);
        return;
    case 8777:
        setVariable(n, v);
        updateLaserGuideOffset();
        return;
    case 8778:
    case 8779:
        if (std::fabs(x - stored) > 0.0001) {
            setVariable(n, x);
            updateLaserGuideOffset();
        }
        return;
    default:
        break;
    }
    if (!comparedChange(n, x))
        return;
    switch (n) {
    case 8131:
        if (std::fabs(x - stored) > 0.5)
            sendZelGeneratorAcc(x);
        break;
    case 8133:
        qDebug() << "GVAR_GENERATOR_FRQ://8133" << x << stored;
        if (std::fabs(x - stored) > 0.5)
            sendZelGeneratorFrq(x);
        break;
    case 8140:
        setFlyCorrectionZ(x);
        break;
    case 8503:
    case 8504: {
        // The focus limits are kept in units of the first extra axis.
        const double pulses = axes_plus[0].plus_pulses_per_unit;
        // A pulse count of 0 would make the division infinite. Leaving by break keeps the old
        // limit but still reaches the store below.
        if (pulses == 0.0) {
            qDebug() << "G-variable" << n << ": extra axis has no pulses per unit, not set";
            break;
        }
        // With 1000 pulses per unit, a written 12000 becomes a limit of 12.
        const double position = x / pulses;
        const bool max = n == 8503;
        (max ? xml_cfg.laser_max_position : xml_cfg.laser_min_position) = position;
        setItemAttribute(QStringLiteral("cnc-laser-control-config"),
                         max ? QStringLiteral("max-position") : QStringLiteral("min-position"),
                         QString::number(qint64(position)));
        qDebug() << (max ? "GVAR_FOCUS_SET_MAX_POS: //8503///" : "GVAR_FOCUS_SET_MIN_POS: //8503///")
                 << x;
        break;
    }
    default:
        break;
    }
    setVariable(n, x);
}

// Runs the height map command whose number was written. 0 exports and saves, 1 and 101 both clear,
// 998 and 999 act only when a calibration object exists, and an unlisted number does nothing but
// reset the variable.
void ZelCNC::heightMapEffect(int v)
{
    switch (v) {
    case 0:
        saveZMapX();
        break;
    case 1:
    case 101:
        clearZMap();
        break;
    case 100:
        loadZMap();
        break;
    case 102:
        saveZMap();
        break;
    case 200:
        doPlateRotation();
        break;
    case 201:
        doPlateRotation3(0);
        break;
    case 202:
        doPlateRotation3(1);
        break;
    case 333:
        doPlateRotation3_Test();
        break;
    case 998:
        if (calibrationHCObject())
            saveHCCalibration();
        break;
    case 999:
        if (calibrationHCObject())
            clearHCCalibration();
        break;
    default:
        break;
    }
    // Back to -1: the same command written again runs again.
    setVariable(5740, -1);
}

// Calls into the process control, the job control and the measuring.

void ZelCNC::cameraTakeShot(int n)
{
    qDebug() << "ZelCNC::cameraTakeShot" << n;
    if (m_measurement)
        m_measurement->cameraTakeShot(n, nullptr);
}

// The height map's store: the probed points as text in the file named by the profile's
// height-map file name with ".raw" added.

static QString storePath(const KHeightMap &map)
{
    return map.fileName + QStringLiteral(".raw");
}

// Replaces `path` by `bytes` whole or leaves it as it was; store errors only go to the log.
static void writeStoreFile(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!replaceFileWhole(path, bytes, &error))
        qDebug() << "height_map: cannot write" << path << error;
}

// Writes two files: an export with the current time, to the second, appended to the name, and then
// the regular store. If the export text cannot be made, the store is still saved. Two calls within
// one second share an export name, so the later replaces the earlier.
void ZelCNC::saveZMapX()
{
    if (m_heightMap.fileName.isEmpty() || m_heightMap.points.isEmpty())
        return;
    QByteArray text;
    if (m_heightMap.exportText(text))
        writeStoreFile(m_heightMap.fileName +
                           QDateTime::currentDateTime().toString(
                               QStringLiteral("-yyyy-MM-dd-hh-mm-ss")),
                       text);
    saveZMap();
}

// Clears the points in memory only; the store file stays and can be loaded again.
void ZelCNC::clearZMap()
{
    qDebug() << "void ZelCNC::clearZMap()";
    m_heightMap.clearPoints();
    m_heightMap.refreshView = true;
}

void ZelCNC::loadZMap()
{
    if (m_heightMap.fileName.isEmpty()) {
        qDebug() << "height_map Filename is not defined, Cannot Load";
        return;
    }
    // Cleared before the file is looked for, so a missing or unreadable store leaves an empty map,
    // not the previous one. Only an undefined name, handled above, keeps the points.
    m_heightMap.clearPoints();
    m_heightMap.refreshView = true;
    const QString path = storePath(m_heightMap);
    QFile file(path);
    if (!file.exists()) {
        qDebug() << "height_map raw file does not exists:" << path;
        return;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "height_map: cannot read" << path << file.errorString();
        return;
    }
    m_heightMap.readStore(file);
    qDebug() << "height_map Filename Loaded:" << path;
}

void ZelCNC::saveZMap()
{
    // An empty map is not written, so clearing and then saving leaves the earlier store file in
    // place.
    if (m_heightMap.points.isEmpty())
        return;
    // Without a name the store would be ".raw" in whatever folder the program runs in.
    if (m_heightMap.fileName.isEmpty()) {
        qDebug() << "height_map Filename is not defined, Cannot Save";
        return;
    }
    writeStoreFile(storePath(m_heightMap), m_heightMap.storeText());
}

// Gives the core's own calibration once createCalibrationHC has made it, and the base class's
// until then.
const KCalibrationHC &ZelCNC::calibrationHC() const
{
    return m_calibrationObject ? *m_calibrationObject : ZelCNCBase::calibrationHC();
}

// Made on the first call and handed out again on later ones. The core keeps ownership, so callers
// must not delete the pointer.
KCalibrationHC *ZelCNC::createCalibrationHC()
{
    if (!m_calibrationObject)
        m_calibrationObject = std::make_unique<KCalibrationHC>(true);
    return m_calibrationObject.get();
}

void ZelCNC::saveHCCalibration()
{
    if (m_calibrationObject)
        m_calibrationObject->saveCalibration();
}

void ZelCNC::clearHCCalibration()
{
    if (m_calibrationObject)
        m_calibrationObject->clear();
}

// Saves the calibration and then writes a readable copy, one point per line: z1 of 1.5 and hc of
// 320 give " 1.500  320". The copy has a relative name and so lands in the current working folder.
// If it cannot be opened, the first save still stands.
void ZelCNC::saveCalibrationHC()
{
    if (!m_calibrationObject)
        return;
    m_calibrationObject->saveCalibration();
    QFile copy(QStringLiteral("CalibrationHC"));
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray text;
    for (const calibration_hc_data_t &p : m_calibrationObject->points())
        text += QString::asprintf("%6.3f  %d\r\n", p.z1, p.hc).toLatin1();
    copy.write(text);
}

// Besides returning the full path, this points the cut chart store at the file. The store keeps
// the name as given, which cutchartPreset compares later, and the full path for its database. A
// file that does not exist is only logged; the path is set all the same.
QString ZelCNC::absoluteCutchartsPath(const QString &fileName)
{
    const QString path = QDir(profileDir()).absoluteFilePath(fileName);
    qDebug().noquote() << "Cutchart-File::" << path << (QFileInfo::exists(path) ? "true" : "false");
    kmessage(QStringLiteral("Cutcharts::") + path, 1);
    if (KCutchartsBase *store = cutcharts()) {
        store->uiConfig().db_filename = fileName;
        store->setDatabasePath(path);
    }
    return path;
}

