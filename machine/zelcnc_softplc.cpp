// The soft PLC runtime: the compiled programs the build hands over, each with a machine of its
// own, their starts on the core object's events and by the operator's actions, and one slice
// for every running program on the 128 ms tick. GUI thread.
#include <machine/zelcnc.h>

#include <core/kglobal.h>
#include <core/kmessage.h>
#include <machine/softplcmachinebase.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <cstring>

static const char HandlerPrefix[] = "__HANDLER";
static const char InitHandler[] = "__HANDLER_INIT";
static const char ExitHandler[] = "__HANDLER_EXIT";
static const char EventPrefix[] = "__";
static const char SpindleProgram[] = "__SPN";

// The default sources of the handlers.
static const char ExitTemplate[] =
    "main()\n {\n //gvarset(60001,1);//run Servo OFF procedure\n exit(99);\n};\n";
static const char InitTemplate[] =
    "main()\n {\n //gvarset(60000,1);//run Servo ON procedure\n exit(99);\n};\n";
static const char PlainTemplate[] = "main()\n {\n  exit(99);\n };\n";

// Bit 7 of a slice's low byte marks the machine's negative results.
static const int ErrorBit = 0x80;

// One slice of the record's running machine; an error result goes to the debug log.
static void runSlice(plc_soft_record_t &record)
{
    const int result = record.machine->runSlice();
    if (result & ErrorBit)
        qDebug().noquote() << record.name << "::SOFT-VM::Error:" << result;
}

plc_soft_record_t *ZelCNC::findSoftPLC(const QString &name) const
{
    for (const auto &record : softPlcQueue) {
        if (record->name == name)
            return record.get();
    }
    return nullptr;
}

void ZelCNC::addSoftPLCRecord(const QByteArray &code, const QString &name)
{
    if (code.size() > plc_soft_record_t::ProgramSize) {
        kmessage(
            tr("Soft PLC program too long: %1 (%2 bytes, at most 2048)").arg(name).arg(code.size()),
            1);
        return;
    }
    const bool handler = name.startsWith(QLatin1String(EventPrefix));
    plc_soft_record_t *record = findSoftPLC(name);
    if (!record) {
        auto made = std::make_unique<plc_soft_record_t>();
        made->name = name;
        if (const auto &factory = zelHelperFactories().softPlcMachine)
            made->machine.reset(factory(this));
        record = made.get();
        softPlcQueue.push_back(std::move(made));
    } else if (handler && record->machine && record->machine->isRunning()) {
        // Its counter may point into the middle of an instruction of the new code: the handler
        // runs the new code from its start on its next event.
        record->machine->stop();
        qDebug().noquote() << "Soft PLC:" << name << "rebuilt while running: stopped";
    }
    std::memcpy(record->program.data(), code.constData(), size_t(code.size()));
    std::fill(record->program.begin() + code.size(), record->program.end(), 0);
    record->length = code.size();
    if (!record->machine)
        return;
    record->machine->setProgram(record->program.data(), record->length);
    if (!handler)
        record->machine->restart();
}

bool ZelCNC::startSoftPLC(const QString &name)
{
    plc_soft_record_t *record = findSoftPLC(name);
    if (!record) {
        if (name.startsWith(QLatin1String(HandlerPrefix)))
            addPLCTemplate(name);
        return false;
    }
    if (record->machine) {
        record->machine->restart();
        runSlice(*record);
    }
    return true;
}

bool ZelCNC::startSoftPLC(const QString &name, int value)
{
    plc_soft_record_t *record = findSoftPLC(name);
    if (!record) {
        if (name.startsWith(QLatin1String(HandlerPrefix)))
            addPLCTemplate(name);
        else if (!name.contains(QLatin1String(SpindleProgram)))
            kmessage(tr("Error: Soft PLC not found:") + name, 1);
        return false;
    }
    if (record->machine) {
        record->machine->setRegister(SoftPlcMachineBase::StartParameterRegister, value);
        record->machine->restart();
        runSlice(*record);
    }
    return true;
}

void ZelCNC::softPLC(const QString &text)
{
    const int slash = text.indexOf(QLatin1Char('/'));
    plc_soft_record_t *record = findSoftPLC(slash < 0 ? text : text.left(slash));
    if (!record) {
        startSoftPLC(text);
        return;
    }
    if (!record->machine)
        return;
    if (slash >= 0) {
        bool ok = false;
        const int value = text.mid(slash + 1).toInt(&ok, 10);
        if (ok)
            record->machine->setRegister(SoftPlcMachineBase::StartParameterRegister, value);
    }
    record->machine->restart();
}

void ZelCNC::softPLC_Param(const QString &text, int value)
{
    const QString name = text.section(QLatin1Char('/'), 0, 0);
    plc_soft_record_t *record = findSoftPLC(name);
    if (!record) {
        startSoftPLC(name);
        return;
    }
    if (!record->machine)
        return;
    record->machine->setRegister(SoftPlcMachineBase::StartParameterRegister, value);
    record->machine->restart();
}

void ZelCNC::softPLC_Stop(const QString &name)
{
    plc_soft_record_t *record = findSoftPLC(name);
    if (!record)
        return;
    if (record->machine)
        record->machine->stop();
    qDebug().noquote() << "Soft PLC Stop:" << name;
}

void ZelCNC::softPLC_XStop(const QString &name)
{
    softPLC_Stop(name);
    stopProgram(44);
}

void ZelCNC::confirmSoftPLC(const QString &question, const QString &name)
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs || dialogs->messageBoxOpen())
        return;
    softPlcPendingName = name;
    QPointer<ZelCNC> self(this);
    dialogs->askConfirmation(question, 0, 0, 0, [self] {
        if (self)
            self->softPLCConfirmed();
    });
    qDebug().noquote() << "::confirmSoftPLC()" << question << name;
}

void ZelCNC::softPLCConfirmed()
{
    qDebug().noquote() << "ZelCNC::softPLCConfirmed()" << softPlcPendingName;
    if (notConfigured())
        return;
    if (!softPlcPendingName.isEmpty())
        softPLC(softPlcPendingName);
}

void ZelCNC::checkSoftPLC()
{
    // By index: a slice reaches the core object, and nothing it calls may leave a loop over
    // the list pointing at freed memory.
    for (size_t i = 0; i < softPlcQueue.size(); ++i) {
        plc_soft_record_t &record = *softPlcQueue[i];
        if (record.machine && record.machine->isRunning())
            runSlice(record);
    }
    if (softPlcStartPending && startSoftPLC(QLatin1String(InitHandler)))
        softPlcStartPending = false;
}

void ZelCNC::addPLCTemplate(const QString &name)
{
    const QString path = kglobal.profileFolder(kglobal.currentProfile) +
                         QStringLiteral("/plc/soft/") + name + QStringLiteral(".plc");
    // The name comes from G-variable messages and alarm settings: it names a file of the
    // folder, never a path out of it.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String(".."))) {
        qDebug().noquote() << "ERROR Open::" << path;
        return;
    }
    if (QFile::exists(path))
        return;
    // A profile without the folder runs no soft PLC: its handlers are simply missing, which is
    // no error (every job start and end would log one).
    if (!QFileInfo(QFileInfo(path).path()).isDir())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qDebug().noquote() << "ERROR Open::" << path;
        return;
    }
    const char *text = name.startsWith(QLatin1String(ExitHandler))   ? ExitTemplate
                       : name.startsWith(QLatin1String(InitHandler)) ? InitTemplate
                                                                     : PlainTemplate;
    const qint64 size = qint64(std::strlen(text));
    // A source cut short would stand in the way of its default text for good.
    if (file.write(text, size) != size || !file.flush()) {
        qDebug().noquote() << "ERROR Write::" << path;
        file.remove();
    }
}
