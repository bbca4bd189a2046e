#include <tube/solid/steploader.h>

#include <tube/model/tubelogging.h>

#include <QFile>

#include <IFSelect_PrintCount.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Message_ProgressRange.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>

#include <sstream>
#include <string>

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

} // namespace

void initStepTranslator()
{
    routeKernelMessages();
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
}

void transferStepRoots(STEPControl_Reader &reader)
{
    reader.PrintCheckLoad(Standard_False, IFSelect_ItemsByEntity);
    reader.PrintCheckTransfer(Standard_False, IFSelect_ItemsByEntity);
    reader.TransferRoots(Message_ProgressRange());
}

TopoDS_Shape readStepData(const QByteArray &data)
{
    TopoDS_Shape shape;
    try {
        initStepTranslator();
        std::istringstream stream(std::string(data.constData(), size_t(data.size())));
        STEPControl_Reader reader;
        const IFSelect_ReturnStatus status = reader.ReadStream("qrc_step", stream);
        if (status == IFSelect_RetDone) {
            transferStepRoots(reader);
        } else {
            qCDebug(lcTube) << "STL read error::" << int(status);
        }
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
    return readStepData(file.isOpen() ? file.readAll() : QByteArray());
}

void loadSTEPChuck(const QString &name)
{
    ChuckShape = readStepResource(name);
}
