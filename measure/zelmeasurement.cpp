/*
 * Builds and tears down the measurement object and turns a point file into a cut job. For the job,
 * the G-variables are read at the time of the call and handed to a CAligner, whose result decides
 * between the output path and an operator message with an empty return.
 */
#include "zelmeasurement.h"

#include <core/kmessage.h>
#include <machine/zelcnc.h>
#include <measure/capture/cvcapture.h>
#include <core/zelcncbase.h>
#include <measure/engine/caligner.h>

#include <QCoreApplication>

#include <cmath>
#include <cstdint>
#include <limits>

namespace zelmeasurement_detail
{

constexpr int AlignAAngleVariable = 5811;
constexpr int AlignZOffsetVariable = 5812;
constexpr int AlignYOffsetVariable = 5813;
constexpr int AlignSafeZVariable = 5814;
constexpr int AlignSpindleVariable = 5815;

// The spindle speed truncated toward zero, held within the 32-bit range (NaN gives 0).
std::int32_t truncatedSpeed(double value)
{
    // NaN has to be caught first: fmax() would drop it and return the lower limit instead of 0.
    if (!(value == value))
        return 0;
    constexpr double low = double(std::numeric_limits<std::int32_t>::min());
    constexpr double high = double(std::numeric_limits<std::int32_t>::max());
    // Clamping comes before the cast, which is undefined for values out of range: 3e9 gives
    // 2147483647, and -1.9 gives -1.
    return std::int32_t(std::trunc(std::fmin(std::fmax(value, low), high)));
}

} // namespace zelmeasurement_detail

ZelMeasurement::ZelMeasurement(ZelCNCBase *core) : m_core(core) {}

// Both pointers refer to the same core. The other constructor leaves m_cnc null, which is what
// turns the camera entries off.
ZelMeasurement::ZelMeasurement(ZelCNC *cnc) : m_core(cnc), m_cnc(cnc) {}

ZelMeasurement::~ZelMeasurement()
{
    discardControllers();
}

QString ZelMeasurement::loadAlignCut(const QString &path)
{
    using namespace zelmeasurement_detail;
    const QLatin1String suffix(".txt");
    // The comparison is case-sensitive, so "part.TXT" is refused without a message.
    if (!path.endsWith(suffix))
        return QString();
    CAligner aligner;
    aligner.aAngle = m_core->getFVariable(AlignAAngleVariable);
    aligner.zOffset = m_core->getFVariable(AlignZOffsetVariable);
    aligner.yOffset = m_core->getFVariable(AlignYOffsetVariable);
    aligner.safeZ = m_core->getFVariable(AlignSafeZVariable);
    aligner.spindleSpeed = truncatedSpeed(m_core->getFVariable(AlignSpindleVariable));
    aligner.inputFileName = path;
    // "part.txt" becomes "part--CUT.nc" in the same directory.
    aligner.outputFileName = QString(path).remove(suffix) + QStringLiteral("--CUT.nc");
    switch (aligner.generateCut()) {
    case CAligner::Result::Written:
        return aligner.outputFileName;
    case CAligner::Result::NoInput:
        kmessage(
            QCoreApplication::translate("ZelMeasurement", "Aligner: cannot read the point file %1.")
                .arg(path),
            1);
        break;
    case CAligner::Result::NoOutput:
        kmessage(
            QCoreApplication::translate("ZelMeasurement", "Aligner: cannot write the cut job %1.")
                .arg(aligner.outputFileName),
            1);
        break;
    }
    return QString();
}
