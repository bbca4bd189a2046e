// The kernel turns a signal into an exception only where OCC_CATCH_SIGNALS is met: its library
// is built so, and this file must say so before its headers.
#define OCC_CONVERT_SIGNALS

#include <tube/solid/steploader.h>

#include <core/zelcncbase.h>
#include <tube/model/tubelogging.h>
#include <tube/solid/stepreferencetypes.h>

#include <QFile>

#include <IFSelect_PrintCount.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Message_ProgressRange.hxx>
#include <OSD.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include <csignal>
#include <limits>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

// Null at start; each loadSTEPChuck call replaces it, with a null shape when the model cannot be
// read.
TopoDS_Shape ChuckShape;

namespace
{

// The modelling kernel's messages as lines of the debug log.
class DebugLogPrinter : public Message_Printer
{
protected:
    void send(const TCollection_AsciiString &text, const Message_Gravity gravity) const override
    {
        qCDebug(lcTube).noquote() << "OCC" << int(gravity) << QString::fromLocal8Bit(text.ToCString());
    }
};

// Runs once per program, because the messenger is shared by all kernel code. Clearing the printers
// first drops the default one, so messages go to the debug log alone.
void routeKernelMessages()
{
    static bool routed = false;
    if (routed)
        return;
    routed = true;
    const Handle(Message_Messenger) &messenger = Message::DefaultMessenger();
    messenger->ChangePrinters().Clear();
    messenger->AddPrinter(new DebugLogPrinter);
}

// The kernel's signal handlers for the life of the object; the handlers in place before (the
// program's own, a sanitizer's, or none) come back after it.
class KernelSignals
{
public:
    KernelSignals()
    {
        // The handlers must be read before SetSignal replaces them; a null new action only
        // queries. Index 0 holds signal 1, and a signal whose query failed is marked so that the
        // destructor leaves it alone.
        for (int i = 0; i < SignalCount; ++i)
            m_saved[i] = sigaction(i + 1, nullptr, &m_before[i]) == 0;
        // The second argument leaves floating-point exceptions switched off.
        OSD::SetSignal(OSD_SignalMode_Set, Standard_False);
    }
    // Also runs when a kernel failure is thrown past the object. Handlers belong to the whole
    // process, so objects of this class must end in the reverse order of their creation.
    ~KernelSignals()
    {
        for (int i = 0; i < SignalCount; ++i) {
            if (m_saved[i])
                sigaction(i + 1, &m_before[i], nullptr);
        }
    }
    KernelSignals(const KernelSignals &) = delete;
    KernelSignals &operator=(const KernelSignals &) = delete;

private:
    static constexpr int SignalCount = 31;
    // The struct keyword is needed, because a function has the same name.
    struct sigaction m_before[SignalCount];
    bool m_saved[SignalCount];
};

} // namespace

void initStepTranslator(const char *lengthUnit)
{
    routeKernelMessages();
    // Init registers the translator's parameters; before it, SetCVal would find no such parameter
    // and change nothing. The unit has to be set before the roots are transferred.
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", lengthUnit);
}

// Without a machine object the unit is the inch.
const char *machineStepUnit()
{
    return !zelcnc || zelcnc->inchDisplay() != 0 ? "INCH" : "MM";
}

// The reader must already have read its data. The number of roots transferred is not returned, so
// callers fetch the result from the reader.
void transferStepRoots(STEPControl_Reader &reader)
{
    // Made before the catch point below, so that a failure thrown from there still unwinds through
    // it and restores the handlers.
    const KernelSignals kernelSignals;
    // A signal in the kernel jumps back here and is thrown on as the kernel's failure.
    OCC_CATCH_SIGNALS
    reader.PrintCheckLoad(Standard_False, IFSelect_ItemsByEntity);
    reader.PrintCheckTransfer(Standard_False, IFSelect_ItemsByEntity);
    reader.TransferRoots(Message_ProgressRange());
}

// One pass collects the defined and the used entity numbers, and the comparison comes after it,
// since an entity may refer to a later one. For "#1=A(#2);#3=B();" the defined numbers are 1 and
// 3, the used one is 2, and 2 is reported missing. Strings and comments are stepped over, as a #
// in them is no reference.
bool stepReferencesResolve(const QByteArray &data, quint64 *missing, QString *problem)
{
    if (missing)
        *missing = 0;
    if (problem)
        problem->clear();
    std::unordered_set<quint64> defined;
    std::vector<quint64> referenced;
    const char *p = data.constData();
    const char *const end = p + data.size();
    while (p < end) {
        const char c = *p;
        if (c == '\'') {
            // A string; a doubled quote stands for one quote within it.
            for (++p; p < end; ++p) {
                if (*p == '\'') {
                    if (p + 1 < end && p[1] == '\'')
                        ++p;
                    else
                        break;
                }
            }
            if (p < end)
                ++p;
        } else if (c == '/' && p + 1 < end && p[1] == '*') {
            const char *close = p + 2;
            while (close + 1 < end && !(close[0] == '*' && close[1] == '/'))
                ++close;
            p = close + 1 < end ? close + 2 : end;
        } else if (c == '#') {
            ++p;
            quint64 id = 0;
            const char *digits = p;
            while (p < end && *p >= '0' && *p <= '9') {
                // Tested before multiplying: up to this bound, id * 10 + 9 still fits in 64 bits,
                // so the number cannot wrap round to another entity's.
                if (id > (std::numeric_limits<quint64>::max() - 9) / 10) {
                    if (problem)
                        *problem = QStringLiteral("an entity number too long");
                    return false;
                }
                id = id * 10 + quint64(*p - '0');
                ++p;
            }
            // A # without digits is ignored; p already stands behind it, so the loop moves on.
            if (p == digits)
                continue;
            // Looks ahead with its own pointer: a number followed by =, blanks allowed between, is
            // a definition, any other a use.
            const char *next = p;
            while (next < end && (*next == ' ' || *next == '\t' || *next == '\r' || *next == '\n'))
                ++next;
            if (next < end && *next == '=')
                defined.insert(id);
            else
                referenced.push_back(id);
        } else {
            ++p;
        }
    }
    // Goes in text order, so the first unresolved use is the one reported.
    for (const quint64 id : referenced) {
        if (defined.count(id) == 0) {
            if (missing)
                *missing = id;
            if (problem)
                *problem = QStringLiteral("reference to no entity #%1").arg(id);
            return false;
        }
    }
    return stepReferenceTypesMatch(data, problem);
}

TopoDS_Shape readStepData(const QByteArray &data)
{
    TopoDS_Shape shape;
    QString problem;
    // Runs before the kernel sees the data; a refused file gives a null shape.
    if (!stepReferencesResolve(data, nullptr, &problem)) {
        qCDebug(lcTube).noquote() << "STEP read error::" << problem;
        return shape;
    }
    try {
        initStepTranslator();
        // Built with an explicit size, so a zero byte does not cut the data short.
        std::istringstream stream(std::string(data.constData(), size_t(data.size())));
        STEPControl_Reader reader;
        const IFSelect_ReturnStatus status = reader.ReadStream("qrc_step", stream);
        if (status == IFSelect_RetDone) {
            transferStepRoots(reader);
        } else {
            qCDebug(lcTube) << "STL read error::" << int(status);
        }
        // Also reached after a failed read; with nothing transferred the reader gives a null
        // shape.
        shape = reader.OneShape();
    } catch (const Standard_Failure &error) {
        qCDebug(lcTube).noquote() << "STEP read failed:" << error.DynamicType()->Name()
                                  << QString::fromLocal8Bit(error.GetMessageString());
        shape.Nullify();
    }
    return shape;
}

TopoDS_Shape readStepResource(const QString &name)
{
    QFile file(QStringLiteral(":/art/step/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qCDebug(lcTube) << "STEP Model not found in reqsources:" << name;
    // A resource that did not open goes on as empty data, after the debug line.
    return readStepData(file.isOpen() ? file.readAll() : QByteArray());
}

void loadSTEPChuck(const QString &name)
{
    ChuckShape = readStepResource(name);
}
