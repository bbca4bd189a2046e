#pragma once

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class KImportPart;
class KSequencePart;

// PlasmaJob: the plasma G-code job written from the cutting sequence into the job folder. The
// caller fills the settings from the core object and the project, then calls write(); the job
// keeps the name, the path and the extents it used. No widget and no global state besides
// KSequencePart::CurrentLayer and the paths' slow-down vertices that printing inserts, so it
// runs on any thread while nothing else reads or changes the sequence and its parts.
class PlasmaJob
{
public:
    // Called after each entry of the sequence is written, with the entries done and their
    // number, on the thread that runs write().
    using Progress = std::function<void(int written, int count)>;

    // The job folder (attribute "lib-folder" of "cnc-dnc-folder"); "~" stands for the home
    // folder.
    QString jobFolder;
    // The job-folder list (ZelCNC::jobFolders()): its first entry serves when the job folder is
    // empty.
    QStringList jobFolders;
    // The program header and footer: G-code lines separated by ";".
    QString header;
    QString footer;
    // The drawings added to the project since the last New project, in order (names without
    // folder).
    QStringList addedFiles;
    // The local date and time that names a job of no added drawing.
    QDateTime clock;
    Progress progress;

    // What the last write() used: the job's name (without folder and extension), its path,
    // and the extents of the sequence (sequenceMin is the program's origin).
    QString name;
    QString path;
    QPointF sequenceMin;
    QPointF sequenceMax;

    // Writes the job of `sequence` and gives its path. With no part list nothing is computed
    // or written and the path is empty. A job that would cut nothing (refusal() not empty) is
    // not written either: the refusal is posted (level 1) and the path is empty. Otherwise the name, the folder (made when missing) and
    // the extents are taken, the program text is built into `lines` (a list of the job's own
    // when null), written as Latin-1 through writeBytes2file, which replaces an existing job
    // only once all of it is written, and `lines` is emptied again. A failed write leaves any
    // earlier file as it was, posts "The file %1 cannot be written: %2" (level 1) and gives an
    // empty path.
    QString write(const QList<KSequencePart *> &sequence, const QVector<KImportPart *> *parts,
                  QStringList *lines = nullptr);

    // The job's name: with no added drawing "Untitled-" and `clock` as "yyyy-MMdd-hhmm";
    // otherwise the last drawing's name with every ".dxf" taken out (case-sensitive), taking
    // the "Untitled-" form when nothing is left of it, and "+%02d" of the count of the other
    // drawings when there are several.
    static QString jobName(const QStringList &addedFiles, const QDateTime &clock);
    // The folder of the job, ending in "/": the job folder, or when it is empty the first entry
    // of `jobFolders`, or when that list is empty too the home folder; every "~" replaced by
    // the home folder. The folder is made with its missing parents.
    static QString folderPath(const QString &jobFolder, const QStringList &jobFolders);
    // Appends the program's lines, each with its own line end: "G90 G91.1 G40 G17", "G20" on
    // a machine showing inches or "G21", the header's non-empty pieces, every entry's codes
    // from `origin` (KSequencePart::printPlasmaCodes; the first entry writes its layer line),
    // the footer's pieces and "M30(End Program)". Where the core object sets a nesting sheet
    // (both sides above 0, from the origin), the entries of every part of `parts` whose cuts
    // do not lie on the sheet (KImportPart::liesWithin), and of its holes, are left out, so
    // that no cut is written off the plate; a level-1 message says how many parts.
    static void appendProgram(QStringList *lines, const QList<KSequencePart *> &sequence,
                              QPointF origin, const QString &header, const QString &footer,
                              const QVector<KImportPart *> *parts,
                              const Progress &progress = Progress());
    // The same program as the Latin-1 bytes written to the file (a character outside Latin-1
    // becomes "?").
    static QByteArray programText(const QList<KSequencePart *> &sequence, QPointF origin,
                                  const QString &header, const QString &footer,
                                  const QVector<KImportPart *> *parts,
                                  const Progress &progress = Progress());
    // The message of appendProgram for `count` parts left out.
    static QString partsOffSheetMessage(int count);
    // Why a job of `sequence` would cut nothing, or empty when it cuts something: no part
    // (none in `parts`, or an empty sequence), or no entry whose part lies on the core
    // object's nesting sheet.
    static QString refusal(const QList<KSequencePart *> &sequence,
                           const QVector<KImportPart *> *parts);
    static QString noPartsMessage();
    // Names the core object's sheet size.
    static QString nothingOnSheetMessage();
};
