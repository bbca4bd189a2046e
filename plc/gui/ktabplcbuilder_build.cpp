// The page's side of the build pipeline: loading the kind's files into the builder and the
// page's lists, building one program or all of them with the report in the message pane, and
// delivering the bytecode by the page's kind.
#include "ktabplcbuilder.h"

#include <core/kglobal.h>
#include <core/kmessage.h>
#include <machine/cplccompilerbase.h>
#include <machine/zelcnc.h>
#include <plc/engine/cromfs.h>
#include <plc/kplcbuilder.h>
#include <screen/kmessagebox.h>

#include <QDebug>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>

// Carries a page's files from disk to bytecode. A load empties the builder's model and the two
// lists, then fills both, with recordLoaded adding a row for each record reported. build() takes
// one record, expands it into lines, compiles those and hands the bytecode to the disk image or to
// the soft PLC. buildAll() and buildAllShadow() set the compiler options first, open an image, run
// build() on program after program and stop at the first failure; saveImage() then writes and
// releases the image. m_selected points into the builder's model, so a load drops it before
// clearing that model.
QString KTabPlcBuilder::kindFolder() const
{
    const QString profile = KPLCBuilder::profileFolder() + QLatin1Char('/');
    switch (m_kind) {
    case HardPlc:
    case HardXml:
        return profile + QStringLiteral("plc/hard/");
    case SoftPlc:
    case SoftXml:
        return profile + QStringLiteral("plc/soft/");
    case ProfileXml:
        return profile;
    case MacroFiles:
        return profile + QStringLiteral("macros/");
    case DevicePlc:
        return profile + QStringLiteral("plc/hard/") + deviceName + QLatin1Char('/');
    default:
        return QString();
    }
}

void KTabPlcBuilder::recordLoaded(const plc_file_record_t &record)
{
    // Includes have a list of their own; programs, XML documents and macros share the source list.
    // Both pointers are null until the page is first shown, so a load before that adds no rows.
    QListWidget *list = record.kind == plc_file_record_t::Include ? includeList : sourceList;
    if (list)
        list->addItem(record.name);
}

void KTabPlcBuilder::includeNotFound(const QString &program, const QString &name)
{
    qDebug().noquote() << "KTabPlcBuilder::includeFile::notFound::" + name;
    // Without a program name there is nothing to report against in the pane, so the miss is left
    // to the debug log.
    if (!program.isEmpty())
        appendMessage(tr("%1: include file not found: %2").arg(program, name));
}

void KTabPlcBuilder::defineRepeated(const QString &program, const QString &name,
                                    const QString &firstFile, const QString &secondFile)
{
    appendMessage(tr("%1: warning: %2 is defined in %3 and again in %4; the value of %3 is used")
                      .arg(program, name, firstFile, secondFile));
}

void KTabPlcBuilder::zeroBytesReplaced(const plc_file_record_t &record, int count)
{
    const QString text =
        tr("Warning: %1 holds %2 zero byte(s), shown as \"%3\"; saved unchanged, the file "
           "keeps them")
            .arg(KPLCBuilder::recordFile(record))
            .arg(count)
            .arg(QChar(QChar::ReplacementCharacter));
    // Logged as well as shown: appendMessage drops its text while the page has no message pane.
    qWarning().noquote() << text;
    appendMessage(text);
}

void KTabPlcBuilder::includeTooDeep(const QString &name)
{
    qDebug().noquote() << "KTabPlcBuilder::includeFile::tooDeep::" + name;
}

void KTabPlcBuilder::includeTooLarge(const QString &name)
{
    qDebug().noquote() << "KTabPlcBuilder::includeFile::tooLarge::" + name;
}

void KTabPlcBuilder::programTooLarge(const QString &name)
{
    appendMessage(name + tr(": the program is too long once its includes and defines are "
                            "expanded"));
}

void KTabPlcBuilder::procedureTooLong(const QString &name, int size)
{
    kmessage(tr("PLC procedure (%1) is too long (%2), please update the firmware or simplify "
                "the procedure")
                 .arg(name)
                 .arg(size),
             1);
}

void KTabPlcBuilder::appendMessage(const QString &text)
{
    if (messagePane)
        messagePane->appendPlainText(text);
}

void KTabPlcBuilder::clearMessages()
{
    if (messagePane)
        messagePane->clear();
}

bool KTabPlcBuilder::loadSource(const QString &folder, QString fileName, int recordKind)
{
    KPLCBuilder *plcBuilder = builder();
    if (!plcBuilder)
        return false;
    // An extra board's programs share no names with the main board's.
    return plcBuilder->loadFile(folder, fileName, recordKind, m_kind != DevicePlc, *this) !=
           nullptr;
}

void KTabPlcBuilder::loadSources()
{
    loadSources(false);
}

void KTabPlcBuilder::loadSources(bool now)
{
    ZelCNC *cnc = core();
    KPLCBuilder *plcBuilder = builder();
    if (!cnc || !plcBuilder)
        return;
    // The selection points at a record of the model cleared next; kept, it would be used after
    // that record is gone.
    m_selected = nullptr;
    plcBuilder->clearModel();
    if (sourceList)
        sourceList->clear();
    if (includeList)
        includeList->clear();
    // The board's configuration push reads the same files: the page waits for its end.
    if (!now && kglobal.linkMode != 0 && cnc->notConfigured()) {
        // The page stays empty while it waits, since model and lists are already cleared.
        // m_buildOnFirstLoad is left set on this path, so the build it asks for follows the load
        // that gets through.
        m_loadTimer.start(NotConfiguredMs);
        return;
    }
    QString folder = kindFolder();
    // Takes off the trailing slash, as loadFolder is given the folder without it: ".../plc/hard/"
    // becomes ".../plc/hard".
    folder.chop(1);
    const bool withAliases = m_kind != DevicePlc;
    switch (m_kind) {
    case HardPlc:
    case SoftPlc:
    case DevicePlc:
        plcBuilder->loadFolder(folder, {QStringLiteral("*.plc")}, plc_file_record_t::Program,
                               withAliases, *this);
        plcBuilder->loadFolder(folder, {QStringLiteral("*.h")}, plc_file_record_t::Include,
                               withAliases, *this);
        break;
    case HardXml:
    case SoftXml:
    case ProfileXml:
        plcBuilder->loadFolder(folder, {QStringLiteral("*.xml")}, plc_file_record_t::XmlDocument,
                               false, *this);
        break;
    case MacroFiles:
        plcBuilder->loadFolder(folder, {QStringLiteral("M*"), QStringLiteral("T*")},
                               plc_file_record_t::Macro, false, *this);
        break;
    default:
        break;
    }
    plcBuilder->decodeModel(*this);
    if (m_buildOnFirstLoad) {
        // Cleared before the build, so that later reloads of the page do not build again.
        m_buildOnFirstLoad = false;
        buildAll();
    }
}

void KTabPlcBuilder::includeFile(QStringList &lines, QString &line, int position)
{
    if (KPLCBuilder *plcBuilder = builder())
        plcBuilder->includeFile(lines, line, position, *this);
}

bool KTabPlcBuilder::build(plc_file_record_t *record, bool addToRom)
{
    KPLCBuilder *plcBuilder = builder();
    if (!record || !plcBuilder || !PLC_Compiler)
        return false;
    // The compiler sees one flat list of lines with the includes expanded. origins goes along with
    // it so that sourceMessages can relate the compiler's error line to the source it came from.
    QStringList lines;
    QList<PlcSourceLine> origins;
    if (!plcBuilder->expandProgram(record->name, KPLCBuilder::recordFile(*record), record->text,
                                   lines, &origins, *this))
        return false;
    // 0 means compiled and -1 that no main() was found; any value but 0 ends the build below
    // without delivering bytecode.
    const int result = PLC_Compiler->CompilePrg(lines);
    // A parse that stopped at an error before main was read also finds no main: only a
    // source without errors really has none.
    if (result == -1 && PLC_Compiler->getErrors() == 0)
        appendMessage(record->name + QStringLiteral(": 'main()' not present!"));
    else if (result == 0)
        appendMessage(record->name + QStringLiteral(": OK"));
    // Runs whatever the result was, so messages left by a successful compile reach the pane too.
    for (const QString &message : KPLCBuilder::sourceMessages(
             PLC_Compiler->messages(), PLC_Compiler->errorLine(), origins)) {
        qWarning().noquote() << message;
        appendMessage(message);
    }
    if (result != 0)
        return false;
    const QByteArray code = PLC_Compiler->GetArray();
    // With addToRom false the two image kinds only check that the program compiles. The default
    // branch ignores addToRom: a soft PLC program is handed over on a single build as well.
    switch (m_kind) {
    case HardPlc:
        return !addToRom || plcBuilder->deliverToImage(*record, code, true, true, *this);
    case DevicePlc:
        return !addToRom || plcBuilder->deliverToImage(*record, code, false, false, *this);
    default:
        if (ZelCNC *cnc = core())
            cnc->addSoftPLCRecord(code, record->name);
        return true;
    }
}

void KTabPlcBuilder::buildCurrentSource()
{
    clearMessages();
    if (!m_selected) {
        appendMessage(tr("Nothing to build: PLC source file is not selected."));
        return;
    }
    if (m_selected->kind != plc_file_record_t::Program) {
        appendMessage(tr("Please select PLC source file to build."));
        return;
    }
    // The editor's text is committed to the record first, because build() compiles record->text
    // and not the editor.
    saveRecord();
    KPLCBuilder::setCompilerOptions(false, false, false, true, true);
    // Building one program makes no disk image, so the page no longer counts as having one built.
    m_romImageBuilt = false;
    build(m_selected, false);
}

void KTabPlcBuilder::noteFunctionCalls()
{
    // The image just built decides, not an earlier one: once its sources have no calls left,
    // a board older than the call instructions takes it again.
    m_functionCall = PLC_Compiler && PLC_Compiler->functionCounter() != 0;
}

// Needs the image opened by newImage() and a builder that exists; both callers see to that. The
// image is released here whether or not the save worked, so a caller must not release it again
// after this call. A hard PLC page writes "plc/hard/eeprom.rom" under the profile, an extra board
// named "X" writes "plc.data/X".
bool KTabPlcBuilder::saveImage()
{
    KPLCBuilder *plcBuilder = builder();
    const QString profile = KPLCBuilder::profileFolder();
    QString path = profile + QStringLiteral("/plc/hard/eeprom.rom");
    if (m_kind == DevicePlc) {
        // The board's images live together in a folder of their own, made with the first.
        QDir().mkpath(profile + QStringLiteral("/plc.data"));
        path = profile + QStringLiteral("/plc.data/") + deviceName;
    }
    const bool saved = plcBuilder->image()->Save(path);
    plcBuilder->releaseImage();
    if (!saved) {
        // The old file stays: sending it would pass it off as this build.
        kmessage(tr("PLC disk image not saved: %1").arg(path), 1);
        return false;
    }
    return true;
}

void KTabPlcBuilder::buildAll()
{
    KPLCBuilder *plcBuilder = builder();
    if (!plcBuilder)
        return;
    clearMessages();
    KPLCBuilder::setCompilerOptions(false, false, true, false, false);
    // Commits the open edit before the programs are compiled, so the image holds what the editor
    // shows.
    saveRecord();
    const bool image = m_kind == HardPlc || m_kind == DevicePlc;
    if (image)
        plcBuilder->newImage();
    clearMessages();
    // A copy: a soft PLC program's delivery leaves the list alone, but the list is the model.
    const QList<plc_file_record_t *> records = plcBuilder->sources();
    for (plc_file_record_t *record : records) {
        // Records that are not programs are passed over. Includes live in a separate list and
        // enter the build through the expansion of the programs that name them.
        if (record->kind != plc_file_record_t::Program)
            continue;
        if (!build(record, true)) {
            // saveImage() is not reached on this path, so the half-filled image is released here.
            // The image file of an earlier build stays as it was.
            if (image)
                plcBuilder->releaseImage();
            return;
        }
    }
    if (image && !saveImage())
        return;
    // Reached only when no program failed and, for the kinds with an image, the file was written.
    m_romImageBuilt = true;
    noteFunctionCalls();
}

// Builds the hard PLC from the files on disk and flashes the result. Unlike buildAll() it does not
// commit the editor first: the reload replaces the records, and text not yet saved has no part in
// the image.
void KTabPlcBuilder::buildAllShadow()
{
    KPLCBuilder *plcBuilder = builder();
    if (m_kind != HardPlc) {
        qDebug() << "ERROR:::BUILD-ALL-SHADOW::for Hard PLC only!";
        return;
    }
    if (!plcBuilder)
        return;
    clearMessages();
    KPLCBuilder::setCompilerOptions(false, false, false, false, false);
    // Both calls come before the reload, so whatever they change in the folder is what the load
    // reads.
    plcBuilder->installConstantsHeader();
    plcBuilder->updatePins();
    m_selected = nullptr;
    // true skips the wait for the board's configuration. That wait would return with an empty
    // model, and the loop below would then save an image without programs.
    loadSources(true);
    qDebug().noquote() << "SHADOW-BUILD::SOURCES::" << plcBuilder->sources().size();
    plcBuilder->newImage();
    const QList<plc_file_record_t *> records = plcBuilder->sources();
    for (plc_file_record_t *record : records) {
        if (record->kind != plc_file_record_t::Program)
            continue;
        if (!build(record, true)) {
            plcBuilder->releaseImage();
            return;
        }
    }
    if (!saveImage())
        return;
    m_romImageBuilt = true;
    noteFunctionCalls();
    qDebug().noquote() << "Shadow-Build::All OK";
    // The box is opened before the run starts, because the end of a flash run closes the page's
    // box.
    openBox(QStringLiteral("\n") + tr("PLC disk image reflashing process...") +
                QStringLiteral("\n"),
            4);
    startFlash();
}
