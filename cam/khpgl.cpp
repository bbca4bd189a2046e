#include <cam/khpgl.h>

#include <cam/importlayers.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <core/kmessage.h>
#include <core/numeric.h>
#include <nc/kimport2d.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace
{

constexpr double PlotterUnit = 0.025; // mm
constexpr double PartGap = 0.0001;    // mm: strokes closer than this form one part
// The file is read whole and walked with int offsets.
constexpr qint64 MaxFileBytes = qint64(1) << 30;

// A command, group 1 the mnemonic, group 2 the parameter text.
const QRegularExpression &hpCmd()
{
    static const QRegularExpression re(QStringLiteral("([A-Z]{2})([^;]*);"));
    return re;
}

// Everything up to the first ";".
const QRegularExpression &hpCmdBad()
{
    static const QRegularExpression re(QStringLiteral("^([^;]*;)"));
    return re;
}

// The parameters of a command: the text split at every space and comma ("[ ,]"), without
// empty pieces. Split by hand: a split at a regular expression costs a match object a
// separator, and a stroke has two separators a point.
QStringList splitParameters(const QStringRef &text)
{
    QStringList parts;
    int from = 0;
    const int size = text.size();
    for (int i = 0; i <= size; ++i) {
        if (i < size && text.at(i) != QLatin1Char(' ') && text.at(i) != QLatin1Char(','))
            continue;
        if (i > from)
            parts << text.mid(from, i - from).toString();
        from = i + 1;
    }
    return parts;
}

// Commands that change the size or shape of what the strokes draw: the scaling points and
// scale, polygon mode, rectangles and wedges are not applied, nor the clipping window.
bool changesShape(const QString &command)
{
    static const QStringList commands{
        QStringLiteral("IP"), QStringLiteral("SC"), QStringLiteral("PM"), QStringLiteral("RA"),
        QStringLiteral("RR"), QStringLiteral("EA"), QStringLiteral("ER"), QStringLiteral("IW")};
    return commands.contains(command);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A line that goes on with the parameters of the command before it.
bool continuesParameters(const QByteArray &data, int from)
{
    while (from < data.size() && isBlank(data.at(from)))
        ++from;
    if (from >= data.size())
        return false;
    const char c = data.at(from);
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == ',' || c == '.';
}

// The chunk's text: up to any NUL byte, white space trimmed and collapsed, read as UTF-8.
QByteArray chunkText(const char *begin, int length)
{
    const int nul = int(qstrnlen(begin, uint(length)));
    return QByteArray(begin, nul).simplified();
}

// Writes the progress of a read to ImportProgress: per mille of the bytes, never falling; -1
// once the read has returned.
class ReadProgress
{
public:
    explicit ReadProgress(qint64 total) : m_total(total) { ImportProgress.store(0); }
    ~ReadProgress() { ImportProgress.store(-1); }
    ReadProgress(const ReadProgress &) = delete;
    ReadProgress &operator=(const ReadProgress &) = delete;
    void at(qint64 done)
    {
        const int permille = m_total > 0 ? int(1000 * done / m_total) : 1000;
        if (permille > m_last) {
            m_last = permille;
            ImportProgress.store(permille);
        }
    }

private:
    qint64 m_total;
    int m_last = 0;
};

} // namespace

bool KHpgl::openHPGL(const QString &path)
{
    clearImportLayers();
    currentLayer = nullptr;
    relative = false;
    posX = posY = posZ = 0;
    m_lastError.clear();
    m_notRead.clear();

    const QFileInfo info(path);
    if (!info.exists()) {
        qDebug() << "HPGL file not found:" << path;
        m_lastError = QStringLiteral("HPGL file not found: %1").arg(path);
        return false;
    }
    if (!info.isFile()) {
        m_lastError = QStringLiteral("HPGL file %1 is not a regular file").arg(path);
        return false;
    }
    if (info.size() > MaxFileBytes) {
        m_lastError = QStringLiteral("HPGL file %1 is too large").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_lastError = QStringLiteral("Cannot open HPGL file %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_lastError = QStringLiteral("Cannot read HPGL file %1: %2").arg(path, file.errorString());
        return false;
    }
    file.close();

    ReadProgress progress(data.size());
    const int size = data.size();
    int pos = 0;
    // The next newline and ";" at or after pos, found again only once passed, so that a long
    // run of one kind of separator is not searched over and over.
    int nextNewline = -2;
    int nextSemicolon = -2;
    auto separator = [&](int from) {
        if (nextNewline != -1 && nextNewline < from)
            nextNewline = data.indexOf('\n', from);
        if (nextSemicolon != -1 && nextSemicolon < from)
            nextSemicolon = data.indexOf(';', from);
        if (nextNewline < 0)
            return nextSemicolon;
        if (nextSemicolon < 0)
            return nextNewline;
        return std::min(nextNewline, nextSemicolon);
    };

    while (pos < size) {
        int cut = separator(pos);
        if (cut < 0)
            break; // the bytes after the last separator are no command
        QByteArray chunk = chunkText(data.constData() + pos, cut + 1 - pos);
        pos = cut + 1;
        // A command wrapped over lines: its parameters go on at the start of the next line.
        while (data.at(cut) == '\n' && continuesParameters(data, pos)) {
            const int next = separator(pos);
            if (next < 0)
                break;
            const QByteArray tail = chunkText(data.constData() + pos, next + 1 - pos);
            if (!tail.isEmpty()) {
                if (!chunk.isEmpty())
                    chunk += ' ';
                chunk += tail;
            }
            cut = next;
            pos = next + 1;
        }
        progress.at(pos);
        if (!chunk.isEmpty())
            runChunk(chunk);
    }
    if (!m_notRead.isEmpty())
        kmessage(QStringLiteral("This plotter file uses commands that are not read: %1; its "
                                "drawing may be wrong.")
                     .arg(m_notRead.join(QStringLiteral(", "))),
                 1);
    return true;
}

void KHpgl::runChunk(const QByteArray &bytes)
{
    line = QString::fromUtf8(bytes);
    if (!line.endsWith(QLatin1Char(';')))
        line += QLatin1Char(';');
    const QRegularExpressionMatch m =
        hpCmd().match(line, 0, QRegularExpression::NormalMatch,
                      QRegularExpression::AnchoredMatchOption);
    if (m.hasMatch()) {
        command = m.captured(1);
        params = splitParameters(m.capturedRef(2));
        AddCmd();
        return;
    }
    qDebug() << "hpgl: Error in string" << line;
    const QRegularExpressionMatch bad = hpCmdBad().match(line);
    qDebug() << "hpgl: skip part" << bad.captured(1);
}

void KHpgl::AddCmd()
{
    paramCount = params.size();
    paramIndex = 0;
    if (command == QLatin1String("PA") || command == QLatin1String("PR")) {
        relative = command == QLatin1String("PR");
        command = penDown == 1 ? QStringLiteral("PD") : QStringLiteral("PU");
    }
    if (command == QLatin1String("PD")) {
        penDown = 1;
        while (paramCount > 0)
            drawLine();
    } else if (command == QLatin1String("PU")) {
        penDown = 0;
        while (paramCount > 0)
            moveRapid();
    } else if (command == QLatin1String("AA") || command == QLatin1String("AR")) {
        relative = command == QLatin1String("AR");
        drawArc();
    } else if (command == QLatin1String("CI")) {
        drawCircle();
    } else if (command == QLatin1String("SP")) {
        if (paramCount > 0) {
            pen = params.at(paramIndex++);
            --paramCount;
            bool changed = false;
            getLayer(pen, changed);
        } else {
            qWarning() << "No pen?" << line;
        }
    } else if (command == QLatin1String("IN") || command == QLatin1String("VS") ||
               command == QLatin1String("PW") || command == QLatin1String("LT") ||
               command == QLatin1String("NR")) {
        // nothing to draw
    } else if (changesShape(command)) {
        qWarning() << "hpgl: command not read" << command << line;
        if (!m_notRead.contains(command))
            m_notRead.append(command);
    } else {
        qWarning() << "hpgl: unknown command" << command << line;
    }
}

bool KHpgl::nextLength(double &mm)
{
    bool ok = false;
    const double v = params.at(paramIndex++).toDouble(&ok);
    mm = v * PlotterUnit;
    return ok && std::isfinite(mm);
}

bool KHpgl::nextPoint(double &x, double &y, const char *invalidX, const char *invalidY)
{
    if (paramCount < 2) {
        qDebug() << "hpgl: not enough parameters for move";
        paramCount = 0;
        return false;
    }
    paramCount -= 2;
    const QString textX = params.at(paramIndex);
    const QString textY = params.at(paramIndex + 1);
    double dx = 0;
    double dy = 0;
    const bool okX = nextLength(dx);
    const bool okY = nextLength(dy);
    x = relative ? posX + dx : dx;
    y = relative ? posY + dy : dy;
    if (!okX || !std::isfinite(x)) {
        qDebug() << invalidX << textX;
        return false;
    }
    if (!okY || !std::isfinite(y)) {
        qDebug() << invalidY << textY;
        return false;
    }
    return true;
}

KImportPart *KHpgl::newPart()
{
    auto *part = new KImportPart(partCount + 1, currentLayer->name);
    ++partCount;
    currentLayer->appendContour(part);
    return part;
}

KImportPart *KHpgl::segmentPart()
{
    if (ImportLayers.isEmpty() || !currentLayer) {
        bool changed = false;
        getLayer(QStringLiteral("default"), changed);
        return newPart();
    }
    if (currentLayer->parts.isEmpty())
        return newPart();
    KImportPart *part = currentLayer->parts.last();
    // No zero-length segment is ever appended, so the part's own count tells whether it holds
    // segments that move.
    if (!part->import_2d->isEmpty()) {
        const X3Point &end = part->import_2d->last()->end;
        if (std::fabs(end.x - posX) >= PartGap || std::fabs(end.y - posY) >= PartGap ||
            std::fabs(end.z - posZ) >= PartGap)
            return newPart();
    }
    return part;
}

void KHpgl::appendSegment(KImportPart *part, KImport2D *segment)
{
    segment->updateBound(&part->x3pmin, &part->x3pmax);
    part->import_2d->append(segment);
}

void KHpgl::moveRapid()
{
    double x = 0;
    double y = 0;
    if (!nextPoint(x, y, "hpgl: invalid X parameter", "hpgl: invalid Y parameter"))
        return;
    posX = x;
    posY = y;
    posZ = 0;
    if (ImportLayers.isEmpty() || !currentLayer) {
        bool changed = false;
        getLayer(QStringLiteral("default"), changed);
    }
    if (!currentLayer->parts.isEmpty() && currentLayer->parts.last()->import_2d->isEmpty())
        return;
    newPart();
}

void KHpgl::drawLine()
{
    KImportPart *part = segmentPart();
    double x = 0;
    double y = 0;
    if (!nextPoint(x, y, "HPGL: Invalid X parameter", "HPGL: Invalid Y parameter"))
        return;
    if (std::fabs(x - posX) > PartGap || std::fabs(y - posY) > PartGap) {
        const X3Point from(posX, posY, posZ);
        const X3Point to(x, y, 0);
        appendSegment(part, new KImport2D(KImport2D::Line, &from, &to, nullptr));
        posX = x;
        posY = y;
        posZ = 0;
    }
}

void KHpgl::drawArc()
{
    double cx = 0;
    double cy = 0;
    if (!nextPoint(cx, cy, "hpgl: invalid X parameter", "hpgl: invalid Y parameter"))
        return;
    if (paramCount < 1) {
        qDebug() << "hpgl: not enough parameters for arc move";
        return;
    }
    bool ok = false;
    const QString sweepText = params.at(paramIndex);
    double sweep = sweepText.toDouble(&ok);
    paramCount = 0;
    if (!ok || !std::isfinite(sweep)) {
        qDebug() << "hpgl: invalid df parameter" << sweepText;
        return;
    }
    // Beyond a full turn the pen only goes round the same circle again.
    sweep = std::max(-360.0, std::min(360.0, sweep));
    int pieces = 1;
    if (std::fabs(sweep) > 180) {
        pieces = iround(std::fabs(sweep) / 90);
        sweep /= pieces;
    }
    KImportPart *part = segmentPart();
    const double a = sweep * M_PI / 180;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const X3Point center(cx, cy, 0);
    for (int i = 0; i < pieces; ++i) {
        const double dx = posX - cx;
        const double dy = posY - cy;
        const X3Point from(posX, posY, posZ);
        const X3Point to(cx + c * dx - s * dy, cy + s * dx + c * dy, posZ);
        auto *arc = new KImport2D(sweep > 0 ? KImport2D::ArcCounterClockwise : KImport2D::ArcClockwise,
                                  &from, &to, &center);
        // An arc about the pen position, or of no sweep, goes nowhere: it is not kept, so
        // that no part holds a segment without a move, and the pen stays.
        if (arc->noMove()) {
            delete arc;
            continue;
        }
        appendSegment(part, arc);
        posX = to.x;
        posY = to.y;
    }
}

void KHpgl::drawCircle()
{
    if (params.isEmpty()) {
        qDebug() << "hpgl: not enough parameters for circle" << line;
        return;
    }
    QString r = params.first().trimmed();
    const bool clockwise = r.startsWith(QLatin1Char('-'));
    if (clockwise)
        r.remove(QLatin1Char('-'));
    bool ok = false;
    const double radius = r.toDouble(&ok);
    if (!ok || !std::isfinite(radius * PlotterUnit)) {
        qDebug() << "hpgl: invalid X parameter" << params.first();
        return;
    }
    r = QString::number(radius, 'g', 17); // "+5" too reads back once a "-" stands before it
    const bool wasRelative = relative;
    relative = true;
    params = QStringList{QLatin1Char('-') + r, QStringLiteral("0"),
                         clockwise ? QStringLiteral("-360") : QStringLiteral("360")};
    paramCount = 2;
    paramIndex = 0;
    moveRapid();
    params[0] = r;
    paramCount = 3;
    paramIndex = 0;
    drawArc();
    paramCount = 2;
    paramIndex = 0;
    moveRapid();
    relative = wasRelative;
}

KImportLayer *KHpgl::getLayer(const QString &name, bool &changed)
{
    changed = false;
    if (ImportLayers.isEmpty()) {
        currentLayer = nullptr;
        changed = true;
    } else {
        if (currentLayer && currentLayer->name == name)
            return currentLayer;
        changed = true;
        for (KImportLayer *layer : qAsConst(ImportLayers)) {
            if (layer->name == name) {
                currentLayer = layer;
                return layer;
            }
        }
    }
    currentLayer = addImportLayer();
    currentLayer->name = name;
    return currentLayer;
}
