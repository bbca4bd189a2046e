// The headless builder: the hard-PLC folder built into "plc/hard/eeprom.rom" without a page.
#include "kplcbuilder.h"

#include <core/kmessage.h>
#include <machine/cplccompilerbase.h>
#include <plc/engine/cromfs.h>

#include <QDebug>

// Missing files end up in fileMissing, since the builder passes itself as the reporter; the caller
// only sees false.
bool KPLCBuilder::loadSource(const QString &folder, QString fileName, int kind)
{
    return loadFile(folder, fileName, kind, true, *this) != nullptr;
}

void KPLCBuilder::loadSources()
{
    // Frees the records of the previous load, so a plc_file_record_t pointer kept from before this
    // call dangles afterwards.
    clearModel();
    const QString folder = profileFolder() + QStringLiteral("/plc/hard");
    loadFolder(folder, {QStringLiteral("*.plc")}, plc_file_record_t::Program, true, *this);
    loadFolder(folder, {QStringLiteral("*.h")}, plc_file_record_t::Include, true, *this);
    // Runs after both loads because buildPLC compiles a record's text, which is made here from its
    // raw bytes.
    decodeModel();
}

// Forwards to the overload that takes a reporter and drops its count of inserted lines.
void KPLCBuilder::includeFile(QStringList &lines, QString &line, int position)
{
    includeFile(lines, line, position, *this);
}

bool KPLCBuilder::buildPLC(plc_file_record_t *record, bool addToRom)
{
    if (!record)
        return false;
    if (!PLC_Compiler) {
        qDebug().noquote() << "KPLCBuilder::buildPLC::no compiler::" << record->name;
        return false;
    }
    QStringList lines;
    QList<PlcSourceLine> origins;
    // origins receives the file and line of each expanded line, so that a compiler error can be
    // traced back to the source.
    if (!expandProgram(record->name, recordFile(*record), record->text, lines, &origins, *this))
        return false;
    if (PLC_Compiler->CompilePrg(lines) != 0) {
        for (const QString &message : sourceMessages(PLC_Compiler->messages(),
                                                     PLC_Compiler->errorLine(), origins))
            qDebug().noquote() << "KPLCBuilder::buildPLC::" + record->name + "::" + message;
        return false;
    }
    // Without addToRom this is a compile check only: no image is needed and none is changed.
    if (!addToRom)
        return true;
    // The bytecode is taken before the next program goes through the same compiler. An overlong
    // program is reported but does not by itself make this false; a full image does.
    return deliverToImage(*record, PLC_Compiler->GetArray(), true, true, *this);
}

bool KPLCBuilder::buildHardPLCShadow()
{
    installConstantsHeader();
    // Must come before loadSources: pins.h is one of the "*.h" files loaded there, so the other
    // order would build with the old pin numbers.
    updatePins();
    loadSources();
    setCompilerOptions(false, false, false, false, false);
    newImage();
    for (plc_file_record_t *record : qAsConst(m_sources)) {
        if (record->kind != plc_file_record_t::Program)
            continue;
        // One failed program ends the whole build before Save, so the eeprom.rom on disk stays as
        // it was.
        if (!buildPLC(record, true)) {
            qDebug().noquote() << "shadow-build::ERROR::" + record->name;
            releaseImage();
            return false;
        }
    }
    // The image replaces the old file only once it is written whole: a failed save leaves the
    // old one, and the board must not be flashed from it as if it were the new build.
    const QString path = profileFolder() + QStringLiteral("/plc/hard/eeprom.rom");
    const bool saved = m_image->Save(path);
    // Destroys the image on success and failure alike, which is why the result of Save is kept
    // first.
    releaseImage();
    if (!saved) {
        qDebug().noquote() << "shadow-build::ERROR::save::" + path;
        kmessage(QStringLiteral("PLC disk image not saved: %1").arg(path), 1);
        return false;
    }
    qDebug().noquote() << "Shadow-Build::All OK";
    return true;
}

void KPLCBuilder::fileMissing(const QString &path)
{
    qDebug().noquote() << "KPLCBuilder::loadSource::file not exists::" + path;
}

// An include expanded outside a program has an empty program name and is only logged, without an
// operator message.
void KPLCBuilder::includeNotFound(const QString &program, const QString &name)
{
    qDebug().noquote() << "KPLCBuilder::includeFile::notFound::" + name;
    if (!program.isEmpty())
        kmessage(QStringLiteral("PLC procedure (%1): include file not found: %2")
                     .arg(program, name),
                 1);
}

void KPLCBuilder::defineRepeated(const QString &program, const QString &name,
                                 const QString &firstFile, const QString &secondFile)
{
    qDebug().noquote() << QStringLiteral("KPLCBuilder::define::twice::%1::%2::%3 and %4")
                              .arg(program, name, firstFile, secondFile);
}

void KPLCBuilder::zeroBytesReplaced(const plc_file_record_t &record, int count)
{
    qDebug().noquote() << QStringLiteral("KPLCBuilder::decode::zeroBytes::%1::%2")
                              .arg(recordFile(record))
                              .arg(count);
}

// Log only: the include is dropped and the program may still compile without it.
void KPLCBuilder::includeTooDeep(const QString &name)
{
    qDebug().noquote() << "KPLCBuilder::includeFile::tooDeep::" + name;
}

void KPLCBuilder::includeTooLarge(const QString &name)
{
    qDebug().noquote() << "KPLCBuilder::includeFile::tooLarge::" + name;
}

// Unlike a dropped include, this fails the program, and with it the shadow build.
void KPLCBuilder::programTooLarge(const QString &name)
{
    qDebug().noquote() << "KPLCBuilder::buildPLC::tooLarge::" + name;
}

// For example, 1024 bytes on firmware 15.055 is reported, while 1023 bytes is not.
void KPLCBuilder::procedureTooLong(const QString &name, int size)
{
    kmessage(QStringLiteral("PLC procedure (%1) is too long (%2), please update firmware or "
                            "simplify the procedure")
                 .arg(name)
                 .arg(size),
             1);
}
