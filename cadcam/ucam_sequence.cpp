// The CAM page's cutting sequence and plasma job, and a drawing opened as the whole project:
// thin callers of the CAM engine's sequence, job and reader.
#include <cam/camsequence.h>
#include <cam/cdr/kcdr.h>
#include <cam/drawingkind.h>
#include <cam/dxf/kdxf.h>
#include <cam/importlayers.h>
#include <cam/khpgl.h>
#include <cam/kimportpart.h>
#include <cam/kprojectprocess.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cadcam/camarea.h>
#include <cadcam/ucam.h>
#include <core/kmessage.h>
#include <machine/zelcnc.h>

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>

// The delete stands where kdxf.h has made KDxf a complete type, which its destructor needs.
void UCAM::ReaderDeleter::operator()(KDxf *reader) const
{
    delete reader;
}

// The same for KHpgl, which is complete here through khpgl.h.
void UCAM::ReaderDeleter::operator()(KHpgl *reader) const
{
    delete reader;
}

// Relinks the existing sequence to the present parts, in place; while the page is busy the list is
// left alone.
void UCAM::updateSequence()
{
    if (refusedWhileBusy("UCAM::updateSequence()"))
        return;
    relinkSequence(&SequenceList, Parts);
}

// Refreshes sequenceMin and sequenceMax, which generatePlasmaProject() also overwrites with the
// job's own extents.
void UCAM::getSequenceRect()
{
    if (refusedWhileBusy("UCAM::getSequenceRect()"))
        return;
    sequenceExtents(SequenceList, &sequenceMin, &sequenceMax);
}

// Without a machine core the folders, header and footer keep the defaults of PlasmaJob; the added
// files and the clock are set in either case.
PlasmaJob UCAM::plasmaJob() const
{
    PlasmaJob job;
    if (const ZelCNC *cnc = zelCore()) {
        job.jobFolder = cnc->xml_cfg.lib_folder;
        job.jobFolders = cnc->jobFolders();
        job.header = cnc->dxf_header;
        job.footer = cnc->dxf_footer;
    }
    job.addedFiles = addedFiles;
    // The time is taken once, so one job carries one moment.
    job.clock = QDateTime::currentDateTime();
    return job;
}

// Returns the path given by the job's write(), or an empty string when the page is busy or there
// is no part list.
QString UCAM::generatePlasmaProject()
{
    if (refusedWhileBusy("UCAM::generatePlasmaProject()") || !Parts)
        return QString();
    PlasmaJob job = plasmaJob();
    const QString path = job.write(SequenceList, Parts, &programLines);
    // The job is a local object, so its name and extents are copied to the page after write() and
    // before it goes.
    jobName = job.name;
    sequenceMin = job.sequenceMin;
    sequenceMax = job.sequenceMax;
    return path;
}

// Reads the file first and replaces the parts only after the reader reports success.
void UCAM::showProgram(QString fileName)
{
    if (refusedWhileBusy("UCAM::showProgram(QString)"))
        return;
    const QFileInfo info(fileName);
    // A missing file or a folder only clears the view; the parts and the sequence are not touched.
    if (!info.exists() || !info.isFile()) {
        camArea->clearView();
        return;
    }
    const int kind = drawingKindOf(fileName);
    drawingKind = kind;
    jobName = fileName;
    bool read = false;
    QString error;
    // Each reader is made on first use and kept for later drawings. Any kind other than HPGL and
    // CorelDRAW goes to the DXF reader.
    switch (kind) {
    case DrawingHpgl:
        if (!hpglReader)
            hpglReader.reset(new KHpgl);
        read = hpglReader->openHPGL(fileName);
        error = hpglReader->lastError();
        break;
    case DrawingCorelDraw:
        if (!cdrReader)
            cdrReader = new KCdr(this);
        // This reader reports success as 0, while the other two return true.
        read = cdrReader->openCDR(fileName) == 0;
        error = cdrReader->lastError();
        break;
    default:
        if (!dxfReader)
            dxfReader.reset(new KDxf);
        read = dxfReader->openDxf(fileName);
        error = dxfReader->lastError();
        break;
    }
    if (!read) {
        // The project stays as it was.
        kmessage(QStringLiteral("Cannot import the drawing %1: %2.").arg(fileName, error), 1);
        return;
    }
    // The drawing replaces the project: its parts go, and the undo steps that name them.
    if (Parts) {
        // Each part leaves the list before it is deleted, so the list holds no pointer to a
        // deleted part.
        while (!Parts->isEmpty())
            delete Parts->takeFirst();
    }
    if (copyParts)
        copyParts->clear();
    clearUndoLists();
    // The layer names are set before createPartList(), which receives their address.
    layerNames = cdrLayers();
    delete Parts;
    Parts = createPartList(&layerNames, 0.001, false);
    KProjectProcess::updateBounds(Parts, &projectMin, &projectMax);

    // The canvas gets the parts last, after the bounds and the sequence have been made anew.
    updateParts();
    generateSequenceList(&SequenceList);
    handPartsToCanvas();
}
