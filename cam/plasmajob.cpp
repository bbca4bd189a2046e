/*
 * Builds a plasma cutting program as text and saves it as an .nc file. write() runs refusal(),
 * jobName() and folderPath(), takes the sequence's extents, and hands their minimum to
 * appendProgram() as the origin. refusal() and appendProgram() both get the parts to skip from
 * partsOffSheet(), so they agree only while the sheet size and the parts stay unchanged between
 * them. The list's strings carry their own line ends, and one line may be split over two of them,
 * so they are joined with no separator.
 */
#include <cam/plasmajob.h>

#include <cam/camcore.h>
#include <cam/camsequence.h>
#include <cam/camshared.h>
#include <cam/kimportpart.h>
#include <cam/ksequencepart.h>
#include <core/fileutils.h>
#include <core/kmessage.h>
#include <core/zelcncbase.h>

#include <QDir>
#include <QRectF>
#include <QSet>

namespace
{

// Goes down through the holes at every depth, so that a sequence entry made for a hole is found in
// the set too. `part` must not be null.
void addTree(QSet<const KImportPart *> &set, const KImportPart *part)
{
    set.insert(part);
    if (part->children)
        for (const KImportPart *hole : *part->children)
            addTree(set, hole);
}

// The parts of `parts` (with their holes) that do not lie on the core object's nesting sheet,
// and how many of `parts` that is.
QSet<const KImportPart *> partsOffSheet(const QVector<KImportPart *> *parts, int &count)
{
    QSet<const KImportPart *> off;
    count = 0;
    const ZelCNCBase &core = camCore();
    const double width = core.nestingSheetWidth();
    const double height = core.nestingSheetHeight();
    // Without a sheet size nothing can lie off the sheet: the empty set keeps every entry.
    if (!parts || width <= 0 || height <= 0)
        return off;
    const QRectF sheet(0, 0, width, height);
    for (const KImportPart *part : *parts) {
        if (!part || part->liesWithin(sheet))
            continue;
        // Counts the outer part alone: a part with three plain holes adds 1 here but 4 pointers to
        // the set.
        ++count;
        addTree(off, part);
    }
    return off;
}

void appendPieces(QStringList *lines, const QString &text)
{
    // "G0;;M8" gives two lines. Spaces around a piece are kept.
    for (const QString &piece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        lines->append(piece + LineEnd);
}

} // namespace

QString PlasmaJob::partsOffSheetMessage(int count)
{
    return QStringLiteral("%1 parts do not lie on the sheet and are left out of the program")
        .arg(count);
}

QString PlasmaJob::noPartsMessage()
{
    return QStringLiteral("The project has no part to cut: no job is written");
}

QString PlasmaJob::nothingOnSheetMessage()
{
    const ZelCNCBase &core = camCore();
    return QStringLiteral("No part lies on the sheet of %1 x %2: no job is written")
        .arg(core.nestingSheetWidth())
        .arg(core.nestingSheetHeight());
}

QString PlasmaJob::refusal(const QList<KSequencePart *> &sequence,
                           const QVector<KImportPart *> *parts)
{
    if (!parts || parts->isEmpty() || sequence.isEmpty())
        return noPartsMessage();
    int partsOff = 0;
    const QSet<const KImportPart *> offSheet = partsOffSheet(parts, partsOff);
    // One entry to cut is enough. An entry whose part is not in `parts` counts as on the sheet.
    for (const KSequencePart *entry : sequence)
        if (entry && !offSheet.contains(entry->part))
            return QString();
    return nothingOnSheetMessage();
}

QString PlasmaJob::jobName(const QStringList &addedFiles, const QDateTime &clock)
{
    const QString untitled =
        QStringLiteral("Untitled-") + clock.toString(QStringLiteral("yyyy-MMdd-hhmm"));
    if (addedFiles.isEmpty())
        return untitled;
    QString name = addedFiles.last();
    name.remove(QStringLiteral(".dxf"));
    // A drawing named ".dxf" would give the hidden file ".nc".
    if (name.isEmpty())
        name = untitled;
    // Three drawings ending in "c.dxf" give "c+02".
    if (addedFiles.size() > 1)
        name += QString::asprintf("+%02d", int(addedFiles.size() - 1));
    return name;
}

QString PlasmaJob::folderPath(const QString &jobFolder, const QStringList &jobFolders)
{
    QString folder = jobFolder;
    if (folder.isEmpty())
        folder = jobFolders.value(0);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // Comes before mkpath, since Qt does not expand "~" and would make a folder of that name.
    folder.replace(QLatin1Char('~'), QDir::homePath());
    // A folder that cannot be made fails the write, which says so.
    QDir().mkpath(folder);
    // write() appends the file name directly to this.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void PlasmaJob::appendProgram(QStringList *lines, const QList<KSequencePart *> &sequence,
                              QPointF origin, const QString &header, const QString &footer,
                              const QVector<KImportPart *> *parts, const Progress &progress)
{
    if (!lines)
        return;
    int partsOff = 0;
    const QSet<const KImportPart *> offSheet = partsOffSheet(parts, partsOff);
    lines->append(QStringLiteral("G90 G91.1 G40 G17\r\n"));
    lines->append(camCore().inchDisplay() != 0 ? QStringLiteral("G20\r\n")
                                               : QStringLiteral("G21\r\n"));
    appendPieces(lines, header);
    // The layer is static and outlives a job. Left as it was, a job starting on the layer the last
    // one ended on would lack its layer line.
    KSequencePart::CurrentLayer = -1;
    const int count = sequence.size();
    for (int i = 0; i < count; ++i) {
        KSequencePart *entry = sequence.at(i);
        if (entry && !offSheet.contains(entry->part))
            entry->printPlasmaCodes(lines, origin);
        // Skipped entries are reported as well, so that the progress reaches `count`.
        if (progress)
            progress(i + 1, count);
    }
    appendPieces(lines, footer);
    lines->append(QStringLiteral("M30(End Program)\r\n"));
    if (partsOff > 0)
        kmessage(partsOffSheetMessage(partsOff), 1);
}

QByteArray PlasmaJob::programText(const QList<KSequencePart *> &sequence, QPointF origin,
                                  const QString &header, const QString &footer,
                                  const QVector<KImportPart *> *parts, const Progress &progress)
{
    QStringList lines;
    appendProgram(&lines, sequence, origin, header, footer, parts, progress);
    return lines.join(QString()).toLatin1();
}

QString PlasmaJob::write(const QList<KSequencePart *> &sequence,
                         const QVector<KImportPart *> *parts, QStringList *lines)
{
    // Cleared first, so that each early return leaves no path of an earlier job behind.
    path.clear();
    if (!parts)
        return QString();
    // A job that cuts nothing would be loaded and "run" as if it were the project.
    const QString refused = refusal(sequence, parts);
    // Checked before folderPath(), which would already make the folder.
    if (!refused.isEmpty()) {
        kmessage(refused, 1);
        return QString();
    }
    name = jobName(addedFiles, clock);
    const QString file = folderPath(jobFolder, jobFolders) + name + QStringLiteral(".nc");
    QStringList own;
    QStringList *text = lines ? lines : &own;
    // Anything the caller left in the list would land in front of the program.
    text->clear();
    // Must come before appendProgram(), which takes sequenceMin as the origin: with a minimum X of
    // 100, a cut at X 120 is written as X 20.
    sequenceExtents(sequence, &sequenceMin, &sequenceMax);
    appendProgram(text, sequence, sequenceMin, header, footer, parts, progress);
    const bool written = writeBytes2file(text->join(QString()).toLatin1(), file, false);
    text->clear();
    if (written)
        path = file;
    return path;
}
