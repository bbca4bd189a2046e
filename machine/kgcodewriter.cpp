/*
 * Turns a program's command records back into G-code text, a list of end points or a list of
 * pierce positions, and writes the result to a file. Each call makes a new Pass, which carries the
 * running state from record to record: distance mode, last end point, spindle serial, C output and
 * end code. In a full program a record is offered to macroText first; if it is not taken there,
 * spindle and on-the-fly lines come out ahead of the record's own line. The records must therefore
 * be passed in program order. The program dump at the end only writes to the debug log.
 */
#include <core/fileutils.h>
#include <core/kfliptransformation.h>
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/textformat.h>
#include <machine/kgcodewriter.h>
#include <machine/machineshared.h>
#include <nc/kprgstate.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QDir>
#include <cmath>

namespace
{

const char LineEnd[] = "\r\n";
const QLatin1String CommentedMark(";(===COMMENTED===)");

enum class AxisKind { Linear, Rotary, Unknown };

// Decides how axisWords writes a value: linear axes go through the unit conversion, rotary ones
// from radians to degrees. An axis with an unknown mapping gets no word at all.
AxisKind axisKind(int mapping)
{
    if ((mapping >= 0 && mapping <= 2) || mapping == 9)
        return AxisKind::Linear;
    if ((mapping >= 3 && mapping <= 8) || mapping == 10)
        return AxisKind::Rotary;
    return AxisKind::Unknown;
}

// A counter rather than a speed: record compares it with the value of the record before to notice
// a spindle change. A record without program state counts as 0.
int spindleSerial(const QCmdRec *r)
{
    const KPrgState *s = r->state.prgState;
    return s ? s->spindleChanges : 0;
}

// In these records param1 is the L word, param2 the P word and paramValue the Q word, as gCode
// writes them.
bool isG10L80(const QCmdRec *r)
{
    return r->code == QCmdRec::CodeGCode && iround(r->techCode) == 10 && r->param1 == 80;
}

// One call's pass over the records: the writer keeps nothing between calls.
class Pass
{
public:
    // The settings are kept by reference, so they must outlive the pass. G41 and G42 change places
    // when an odd number of the three flags is set: one mirror reverses the side of the contour,
    // while mirroring X and Y together is a half turn and leaves it as it was.
    Pass(const KGCodeWriter::Settings &settings, const KFlipTransformation *transform,
         bool keepSourceText, ZelJob *job)
        : m_settings(settings), m_keepSourceText(keepSourceText), m_job(job)
    {
        if (transform)
            m_swapCompensation = ((transform->mirrorX + transform->mirrorY + transform->swapXY) &
                                  1) != 0;
    }

    QByteArray run(const QVector<QCmdRec *> &records)
    {
        if (records.isEmpty())
            return m_out;
        // The last record's mode is used for the whole text. The first line announces it and
        // record computes the points to match, so the two must stay in step.
        m_absolute = records.last()->state.absolute != 0;
        // Starting from the first record's own serial keeps that record from being taken for a
        // spindle change.
        m_lastSerial = spindleSerial(records.first());
        put(m_absolute ? QStringLiteral("G0 G90 G91.1 G17")
                        : QStringLiteral("G0 G91 G91.1 G17"));
        for (QCmdRec *r : records)
            record(r);
        // The end code is written once, after the last record. When macroText noted none, no line
        // is added here.
        if (m_endCode == 30)
            put(QStringLiteral("M30"));
        else if (m_endCode == 2)
            put(QStringLiteral("M2"));
        return m_out;
    }

    int endCode() const { return m_endCode; }

    // The end points of rapids, lines and arcs, always absolute; no first or last line.
    QByteArray dots(const QVector<QCmdRec *> &records)
    {
        for (const QCmdRec *r : records) {
            // axisWords takes its values from m_point, so the absolute end has to be stored before
            // arcWords is called.
            m_point = r->end;
            QString line;
            switch (r->code) {
            case QCmdRec::CodeRapid:
            case QCmdRec::CodeLine: {
                line = QLatin1String(r->code == QCmdRec::CodeRapid ? "0 " : "1 ");
                for (int i = 0; i < 3; ++i)
                    line += printCoordinateL(r->end.get(i), r->state.units,
                                             m_settings.inchMachine) +
                            QLatin1String("   ");
                break;
            }
            case QCmdRec::CodeArc:
                line = arcWords(r);
                break;
            case QCmdRec::CodeComment:
            case QCmdRec::CodeTechnology:
            case QCmdRec::CodeGCode:
                break;
            default:
                qDebug() << "PrgToGcode: Unknown code:" << r->code << r->techCode;
                break;
            }
            if (!line.isEmpty())
                put(line);
        }
        return m_out;
    }

    // A rapid and "M07" for every record that starts the cutting process, in Latin-1.
    QByteArray pierceArray(const QVector<QCmdRec *> &records)
    {
        // Must be set before the first put, which chooses the encoding line by line.
        m_latin1 = true;
        if (records.isEmpty())
            return m_out;
        m_absolute = records.last()->state.absolute != 0;
        put(m_absolute ? QStringLiteral("G0 G90 G91.1 G17")
                        : QStringLiteral("G0 G91 G91.1 G17"));
        double lastX = 0.0;
        double lastY = 0.0;
        for (const QCmdRec *r : records) {
            if (r->code != QCmdRec::CodeTechnology || !startsPierce(iround(r->techCode)))
                continue;
            double x = r->end.x;
            double y = r->end.y;
            // The distance runs from pierce to pierce, because records in between do not move
            // lastX and lastY. Pierces at (10, 10) and (30, 10) give X10 Y10 and then X20 Y0.
            if (!m_absolute) {
                x -= lastX;
                y -= lastY;
                lastX = r->end.x;
                lastY = r->end.y;
            }
            QString line;
            if (r->state.machineCoords)
                line += QLatin1String("G53");
            if (r->state.absolute)
                line += QLatin1String("G90");
            line += QLatin1String("G0 ") + QLatin1String(" X") +
                    printCoordinateL(x, r->state.units, m_settings.inchMachine) +
                    QLatin1String(" Y") +
                    printCoordinateL(y, r->state.units, m_settings.inchMachine);
            put(line);
            put(QStringLiteral("M07"));
        }
        put(QStringLiteral("M30"));
        return m_out;
    }

private:
    // The technology codes that switch the cutting process on: M92, M20, M71 and the own
    // codes 7 (written as M71) and 9 (M45).
    static bool startsPierce(int tech)
    {
        return tech == 2092 || tech == 2020 || tech == 2071 || tech == 7 || tech == 9;
    }

    // An empty line still gets its line end and so comes out as a blank line; flyCode uses this.
    void put(const QString &line)
    {
        m_out += m_latin1 ? line.toLatin1() : line.toLocal8Bit();
        m_out += LineEnd;
    }

    // The first end code found wins; later ones are ignored.
    void setEndCode(int code)
    {
        if (m_endCode == 0)
            m_endCode = code;
    }

    // Feeds and arc centre offsets in the program's unit.
    double toProgramUnit(double value, int units) const
    {
        // Values arrive in the machine's unit, and units 1 means an inch program. On a millimetre
        // machine a feed of 2540 becomes 100 for an inch program; on an inch machine 10 becomes
        // 254 for a millimetre one. When both agree the value stays as it is.
        if (units == 1 && !m_settings.inchMachine)
            return value / 25.4;
        if (units != 1 && m_settings.inchMachine)
            return value * 25.4;
        return value;
    }

    // A macro record written as its source text or left out: true. Others go on as records.
    bool macroText(const QCmdRec *r)
    {
        if (!m_keepSourceText) {
            // Without source text, this one macro record is replaced by the bare mark, and M30 is
            // saved for the end of the output. Other macro records are written like ordinary ones.
            if (isG10L80(r) && r->param2 == 5526 && r->paramValue > 0.5) {
                put(CommentedMark);
                setEndCode(30);
                return true;
            }
            return false;
        }
        // One source line can give several records. The first writes the text and the ones
        // directly after it with the same line index are dropped: five records from one line give
        // one line of text. An ordinary record in between clears m_afterText, so the same line can
        // be written again later.
        if (m_afterText && r->srcLine == m_textLine)
            return true;
        const QString source =
            m_job ? m_job->getLine(r->srcLine).simplified().toUpper() : QString();
        // Without a job or with a blank source line there is no text to copy, so the record is
        // generated from its fields instead.
        if (source.isEmpty())
            return false;
        m_textLine = r->srcLine;
        m_afterText = true;
        // The program end goes behind the semicolon mark so that the lines after it are still
        // reached; run adds the real end code last.
        if (source.contains(QLatin1String("M30"))) {
            put(CommentedMark + source);
            setEndCode(30);
        } else if (source.contains(QLatin1String("M02"))) {
            put(CommentedMark + source);
            setEndCode(2);
        } else {
            put(source);
        }
        return true;
    }

    void record(QCmdRec *r)
    {
        // A record taken as macro text returns here, before m_lastSerial is updated. A spindle
        // change inside a macro is therefore noticed at the next ordinary record.
        if (r->state.inMacro && macroText(r))
            return;
        m_afterText = false;

        const KPrgState *prg = r->state.prgState;
        const int serial = spindleSerial(r);
        const int code = r->code;
        const int tech = iround(r->techCode);
        const bool spindleOn = code == QCmdRec::CodeTechnology && (tech == 2003 || tech == 2004);
        // M3 and M4 (2003 and 2004) write their own S word in mCode, so a separate S line is put
        // out only for a speed change on another record. It must come before that record's line
        // for the new speed to apply to it.
        if (serial != m_lastSerial && !spindleOn && prg && iround(prg->spindleSpeed) > 0 &&
            latheOrMill())
            put(QStringLiteral(" S%1").arg(iround(prg->spindleSpeed)));

        if (m_absolute) {
            m_point = r->end;
        } else {
            // Incremental output is the difference between successive ends: X10 followed by X25
            // writes X15. m_previous advances on records without motion too, so the differences
            // keep adding up to the true position.
            for (int i = 0; i < NUM_AXES_XPOINT; ++i)
                m_point.set(i, r->end.get(i) - m_previous.get(i));
            m_previous = r->end;
        }

        // Comes after m_point is set and before the record's own line, so the M code stands ahead
        // of the move it belongs to.
        flyCode(r);

        QString line;
        switch (code) {
        case QCmdRec::CodeRapid:
            line = rapid(r);
            break;
        case QCmdRec::CodeLine:
            line = QStringLiteral("G1 ") + axisWords(r) + feedWord(r);
            break;
        case QCmdRec::CodeArc:
            line = arc(r);
            break;
        // The comment is copied from the source line as it stands; without a job it is left out.
        case QCmdRec::CodeComment:
            if (m_job)
                line = m_job->getLine(r->srcLine);
            break;
        case QCmdRec::CodeTechnology:
            // Technology codes from 2000 up are M numbers plus 2000, so 2007 goes to mCode as 7.
            // Lower ones are the program's own codes.
            line = tech < 2000 ? technology(tech) : mCode(r, tech - 2000);
            break;
        case QCmdRec::CodeGCode:
            line = gCode(r, tech);
            break;
        default:
            qDebug() << "PrgToGcode: Unknown code:" << code << r->techCode;
            break;
        }
        m_lastSerial = serial;
        if (!line.isEmpty())
            put(line);
    }

    bool latheOrMill() const { return m_settings.machineType == 0 || m_settings.machineType == 1; }

    // The P word comes from the record's techValue: code 64 with value 3 gives "M64 P3". A blank
    // line follows each code written, while an unknown code leaves only a debug message.
    void flyCode(const QCmdRec *r)
    {
        const int m = r->state.flyCode;
        switch (m) {
        case 0:
            return;
        case 14:
        case 15:
        case 50:
        case 51:
            put(QStringLiteral("M%1").arg(m));
            break;
        case 64:
        case 65:
        case 164:
        case 165:
            put(QStringLiteral("M%1 P%2").arg(m).arg(iround(r->techValue)));
            break;
        default:
            qDebug() << "###ERROR: Generate G-Codes: ON-THE-FLY CODE:" << m;
            return;
        }
        put(QString());
    }

    QString axisWords(const QCmdRec *r) const
    {
        QString words;
        for (int i = 0; i < 8; ++i) {
            // An axis gets a word when its mask bit is set, even if it stands still, or when it
            // moves by more than 1e-6. The test uses the record's own start and end, so it gives
            // the same answer in absolute and incremental output.
            if (!(r->axisMask & (1u << i)) && std::fabs(r->end.get(i) - r->start.get(i)) <= 1e-6)
                continue;
            // Index 5 is silent while followCOutput has switched it off, whatever the mask says.
            if (i == 5 && !m_cOutput)
                continue;
            const double value = m_point.get(i);
            QString number;
            switch (axisKind(m_settings.axisMapping[i])) {
            case AxisKind::Linear:
                number = printCoordinateL(value, r->state.units, m_settings.inchMachine);
                break;
            case AxisKind::Rotary:
                // Rotary positions are held in radians: a value of pi/2 is written as 90. No inch
                // conversion applies to angles.
                number = printCoordinate(value * 180.0 / M_PI);
                break;
            case AxisKind::Unknown:
                if (r->code == QCmdRec::CodeRapid)
                    qDebug() << "(*)Unknown axes mapping!" << i << m_settings.axisMapping[i];
                continue;
            }
            words += QLatin1Char(' ');
            words += QLatin1Char(AxisLetters[i]);
            words += number;
        }
        return words;
    }

    // A feed taken from a program variable keeps its reference, as in " F[#148]", and wins over
    // the number. Otherwise a feed of 0.1 or less, measured before the unit conversion, gives no
    // word, and larger ones get one decimal.
    QString feedWord(const QCmdRec *r) const
    {
        if (!r->isFeedrateSet())
            return QString();
        const KPrgState *prg = r->state.prgState;
        if (prg && prg->feedVariable != 0)
            return QStringLiteral(" F[#%1]").arg(prg->feedVariable);
        if (r->state.feed > 0.1)
            return QStringLiteral(" F") +
                   QString::number(toProgramUnit(r->state.feed, r->state.units), 'f', 1);
        return QString();
    }

    QString rapid(const QCmdRec *r) const
    {
        QString line;
        if (r->state.machineCoords)
            line += QLatin1String("G53");
        if (r->state.absolute)
            line += QLatin1String("G90");
        line += QLatin1String("G0 ") + axisWords(r);
        // The rapid's own feed is written only when it was set and rounds to at least 3.
        if (r->state.rapidFeedSet && iround(r->state.rapidFeed) > 2)
            line += QStringLiteral(" F%1").arg(iround(r->state.rapidFeed));
        return line;
    }

    QString arc(const QCmdRec *r) const { return arcWords(r) + feedWord(r); }

    // The arc's G2 or G3, its axis words and its centre offsets I, J and K.
    QString arcWords(const QCmdRec *r) const
    {
        QString line = QLatin1String(r->arcDir > 0 ? "G3 " : "G2 ") + axisWords(r);
        const char *letters[3] = {" I", " J", " K"};
        // The offsets count from the arc's start in both distance modes, as G91.1 in the first
        // line demands. A start at X10 with the centre at X15 gives I5. printCoordinate knows no
        // units, so toProgramUnit has to convert first.
        for (int i = 0; i < 3; ++i)
            line += QLatin1String(letters[i]) +
                    printCoordinate(
                        toProgramUnit(r->center.get(i) - r->start.get(i), r->state.units));
        return line;
    }

    // Codes 41 and 42 change places after a mirroring transform, so that the tool stays on the
    // same side of the material. An unknown code returns an empty string, and record then writes
    // no line.
    QString technology(int tech) const
    {
        switch (tech) {
        case 7:
            return QStringLiteral("M71");
        case 8:
            return QStringLiteral("M74");
        case 9:
            return QStringLiteral("M45");
        case 10:
            return QStringLiteral("M46");
        case 40:
            return QStringLiteral("G40");
        case 41:
            return QLatin1String(m_swapCompensation ? "G42" : "G41");
        case 42:
            return QLatin1String(m_swapCompensation ? "G41" : "G42");
        default:
            qDebug() << ":::savePrgToGCodes:"
                     << "Unrecognized G-codes/Tech:" << tech;
            return QString();
        }
    }

    QString mCode(const QCmdRec *r, int m) const
    {
        QString line = QStringLiteral("M%1").arg(m);
        if (m == 3 || m == 4) {
            // The fraction of the speed is cut off, so 1200.7 gives S1200. Machine types other
            // than 0 and 1 get the bare M code.
            if (r->state.spindleSpeed > 0 && latheOrMill())
                line += QStringLiteral(" S%1").arg(qint64(std::trunc(r->state.spindleSpeed)));
        } else if (m == 2 || m == 30) {
            line += QLatin1String(";  (End Program commented) ======== ") + line;
        } else {
            // Two 16-bit numbers share techValue, P in the low half and L in the high half. 131077
            // is 2 x 65536 + 5 and gives " P5 L2"; a half that is zero is left out.
            const int p = iround(r->techValue);
            if (p & 0xffff)
                line += QStringLiteral(" P%1").arg(p & 0xffff);
            if (p >> 16)
                line += QStringLiteral(" L%1").arg(p >> 16);
        }
        return line;
    }

    // Tracks whether axisWords may write the axis of index 5. Parameter 7005 switches it directly
    // by its Q value; 5701 switches it on only for a Q within 0.1 of 10, 11, 13 or 16 and off for
    // anything else. The change holds for the records that follow.
    void followCOutput(const QCmdRec *r)
    {
        if (!isG10L80(r))
            return;
        const double q = r->paramValue;
        if (r->param2 == 7005) {
            m_cOutput = q > 0.5;
        } else if (r->param2 == 5701) {
            m_cOutput = false;
            for (double on : {10.0, 11.0, 13.0, 16.0})
                m_cOutput = m_cOutput || std::fabs(q - on) <= 0.1;
        }
    }

    QString gCode(const QCmdRec *r, int g)
    {
        // Called before the early returns, so the switch is followed even for a record that gives
        // no line.
        followCOutput(r);
        // The dwell is techValue divided by 125: a value of 250 is written as "P2.0".
        if (g == 4)
            return QString::asprintf("G%d P%1.1f ", 4, r->techValue / 125.0);
        // Moves are written from their own record kinds, and the distance mode is fixed by the
        // first line. A G90 or G91 passed on here would contradict the points already computed for
        // that one mode.
        if ((g >= 0 && g <= 3) || g == 90 || g == 91)
            return QString();
        if (isG10L80(r) && r->param2 >= 4000 && r->param2 <= 4999)
            return QString();
        QString line = QStringLiteral("G%1").arg(g);
        // The mask tells which words the record carries: the bits above the low byte stand for L,
        // P and Q, the low six for axis words, whose values lie in center. A record with L 80, P
        // 7005 and Q 1 becomes "G10L80 P7005 Q1.0000 ".
        const quint16 mask = r->axisMask;
        if (mask & 0x100)
            line += QString::asprintf("L%d ", r->param1);
        if (mask & 0x200)
            line += QString::asprintf("P%d ", r->param2);
        if (mask & 0x400)
            line += QString::asprintf("Q%1.4f ", r->paramValue);
        for (int i = 0; i < 6; ++i)
            if (mask & (1u << i))
                line += QString::asprintf("%c%1.4f ", AxisLetters[i], r->center.get(i));
        return line;
    }

    const KGCodeWriter::Settings &m_settings;
    const bool m_keepSourceText;
    ZelJob *const m_job;
    bool m_swapCompensation = false;
    bool m_absolute = true;
    // The end of the last record that reached the incremental branch of record; absolute output
    // leaves it alone.
    ZelXPoint m_previous;
    ZelXPoint m_point; // the coordinates written for the record at hand
    int m_lastSerial = 0;
    // On at the start, so words for index 5 appear until a G10 L80 record switches them off.
    bool m_cOutput = true;
    int m_endCode = 0;
    int m_textLine = -1;     // source line index last written as text
    bool m_afterText = false; // the record before was that text line or left out after it
    bool m_latin1 = false;    // lines in Latin-1, else in the local 8-bit encoding
    QByteArray m_out;
};

} // namespace

QByteArray KGCodeWriter::text(const QVector<QCmdRec *> &records,
                              const KFlipTransformation *transform, bool keepSourceText,
                              ZelJob *job) const
{
    return Pass(m_settings, transform, keepSourceText, job).run(records);
}

bool KGCodeWriter::write(const QVector<QCmdRec *> *records, const QString &fileName, bool append,
                         const KFlipTransformation *transform, bool keepSourceText,
                         ZelJob *job) const
{
    QString name = fileName;
    // Replaces each "~" in the name by the home folder, not only a leading one.
    name.replace(QLatin1Char('~'), QDir::homePath());
    const int count = records ? records->size() : 0;
    if (count == 0) {
        qDebug() << "Prg2GCode: Input Prg is Empty!";
        kmessage(QStringLiteral("Prg2GCode: Input Prg is Empty!"), 1);
        // An empty or null program still goes to writeBytes2file, with no bytes, and the caller
        // gets that call's result. writePierceArray differs: it returns false and does not touch
        // the file.
        return writeBytes2file(QByteArray(), name, append);
    }
    Pass pass(m_settings, transform, keepSourceText, job);
    const QByteArray bytes = pass.run(*records);
    qDebug() << "(111)generate_GCodes_FromPrg():" << name << count
             << "EndProgramCode:" << pass.endCode();
    return writeBytes2file(bytes, name, append);
}

QByteArray KGCodeWriter::dotsText(const QVector<QCmdRec *> &records) const
{
    // Neither a transform nor a job is needed, since only end points and arcs are written and
    // comments are skipped.
    return Pass(m_settings, nullptr, false, nullptr).dots(records);
}

bool KGCodeWriter::writeDots(const QVector<QCmdRec *> *records, const QString &fileName,
                             bool append) const
{
    QString name = fileName;
    name.replace(QLatin1Char('~'), QDir::homePath());
    // Null records are written as empty bytes, without the message that write gives.
    return writeBytes2file(records ? dotsText(*records) : QByteArray(), name, append);
}

QByteArray KGCodeWriter::pierceArrayText(const QVector<QCmdRec *> &records) const
{
    return Pass(m_settings, nullptr, false, nullptr).pierceArray(records);
}

bool KGCodeWriter::writePierceArray(const QVector<QCmdRec *> *records,
                                    const QString &fileName) const
{
    QString name = fileName;
    name.replace(QLatin1Char('~'), QDir::homePath());
    if (!records || records->isEmpty()) {
        qDebug() << "generatePierceArray():: Input Prg is Empty!";
        kmessage(QStringLiteral("generatePierceArray():: Input Prg is Empty!"), 1);
        return false;
    }
    return writeBytes2file(pierceArrayText(*records), name, false);
}

void KGCodeWriter::printProgram(const QVector<QCmdRec *> *records)
{
    if (!records || records->isEmpty()) {
        qDebug() << "!!!! EmptyMProgram !!!!!!!";
        return;
    }
    qDebug() << "!!!! ZelCNC-Program !!!!!!!";
    const QCmdRec *previous = nullptr;
    for (int n = 0; n < records->size(); ++n) {
        QCmdRec *r = records->at(n);
        // The length of the move on each axis, printed next to the absolute start and end.
        ZelXPoint move;
        for (int i = 0; i < NUM_AXES_XPOINT; ++i)
            move.set(i, r->end.get(i) - r->start.get(i));
        const QString speeds =
            QStringLiteral("%1 %2").arg(r->startSpeed()[0]).arg(r->endSpeed()[0]);
        const QString coords = r->start.out(8) + QLatin1Char(' ') + r->end.out(8);
        switch (r->code) {
        case QCmdRec::CodeLine:
            qDebug().noquote() << QStringLiteral("(%1)  :L(%2)").arg(r->srcLine).arg(r->code)
                               << move.out(8) << " speeds " << speeds << "COORD:" << coords;
            break;
        case QCmdRec::CodeArc:
            qDebug().noquote() << r->state.absolute
                               << QStringLiteral("(%1)  :A(%2)").arg(r->srcLine).arg(r->code)
                               << move.out(8)
                               << QStringLiteral("R(%1>>%2) speeds ")
                                      .arg(r->getSRadius(1))
                                      .arg(r->getSRadius(-1))
                               << speeds << "COORD:" << coords;
            break;
        case QCmdRec::CodeRapid:
            qDebug().noquote() << "G0: " << r->srcLine << r->techValue << move.out(8)
                               << "COORD:" << coords << speeds;
            break;
        default:
            qDebug().noquote() << QStringLiteral("\"%1\"    :(%2)/(%3)")
                                      .arg(r->srcLine)
                                      .arg(r->code)
                                      .arg(r->techCode)
                               << coords;
            break;
        }
        // A line or arc has to start where the record before it ended, within 1e-9 on each axis;
        // rapids are not checked. The message shows only X and Y, so a gap on another axis can
        // appear with two equal pairs of numbers.
        if (previous && (r->code == QCmdRec::CodeLine || r->code == QCmdRec::CodeArc)) {
            bool broken = false;
            for (int i = 0; i < NUM_AXES_XPOINT; ++i)
                broken = broken || std::fabs(r->start.get(i) - previous->end.get(i)) > 1e-9;
            if (broken)
                qDebug().noquote() << QString::asprintf(
                    "(%d)--------------Error: (%d,%d,  %8.1f,%8.1f) >>>> (%d,%d,  %8.1f,%8.1f)",
                    n, n - 1, previous->code, previous->end.x, previous->end.y, n, r->code,
                    r->start.x, r->start.y);
        }
        // Set for records of each kind, so a comment or technology record between two moves takes
        // part in the check with its own end point.
        previous = r;
    }
    qDebug() << "<<<<<<<<<<<< End ZELCNC-Program >>>>>>>>>>>>>";
}
