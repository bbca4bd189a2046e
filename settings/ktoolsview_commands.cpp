#include <settings/ktoolsview.h>

#include <machine/zelcnc.h>
#include <screen/kmessagebox.h>

#include <QDebug>

// The tool screen's commands. The procedures behind them (M-codes, soft PLC programs) belong to
// the profile; the panel only hands them over, nearly always behind a question, and the core
// object keeps one confirmation box and one keypad open at a time, dropping a further request.

// The code run when the screen item gives no "button-m6": the tool change to the entered tool.
static const char DefaultToolChange[] = "M06 T%v";

// The core object the commands go to; null while none is made, when a command does nothing.
static ZelCNC *commandCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The keypad, whose entry fills every "%v" of `code`; the result runs as lines split at ";".
static void keypadRun(QString message, const QString &code)
{
    if (ZelCNC *cnc = commandCore()) {
        QStringList lines{QStringLiteral("direct-run"), code};
        cnc->numpadBox(message, lines);
    }
}

// The keypad, whose entry goes to `action` ("cnc-gvariable-N" or "cnc-tool-length-add").
static void keypadAction(QString message, const QString &action)
{
    if (ZelCNC *cnc = commandCore()) {
        QStringList lines{action};
        cnc->numpadBox(message, lines);
    }
}

// A confirmation box with `message`; its OK runs `code` as one line.
static void confirmRun(QString message, const QString &code)
{
    if (ZelCNC *cnc = commandCore()) {
        QStringList lines{code};
        cnc->confirmDirectRun(message, lines);
    }
}

// A confirmation box with `message`; its OK starts the soft PLC program `program`.
static void confirmProgram(const QString &message, const QString &program)
{
    if (ZelCNC *cnc = commandCore())
        cnc->confirmSoftPLC(message, program);
}

void KToolsView::slotM6()
{
    QString code = screenAttribute("button-m6");
    if (code.isEmpty())
        code = QLatin1String(DefaultToolChange);
    keypadRun(tr("Run Change tool procedure (M6T__). Are you sure?") + QLatin1Char('\n') +
                  tr("Are you sure?"),
              code);
}

void KToolsView::slotToolMeasure()
{
    keypadRun(tr("Run Tool Length procedure") + QLatin1Char('\n') + QStringLiteral("(M421)\n") +
                  tr("Enter Rapid speedLength."),
              QStringLiteral("G10L80 P5480 Q%v; G10L81 P20 Q5480;M421"));
}

void KToolsView::toolMeasure()
{
    if (ZelCNC *cnc = commandCore()) {
        QStringList lines{QStringLiteral("M421")};
        cnc->directRun(&lines);
    }
}

void KToolsView::confirmToolMeasure()
{
    confirmRun(QStringLiteral("M421: ") + tr("Run Tool Measure. Are you sure?"),
               QStringLiteral("M421 (Tool Measure)"));
}

void KToolsView::slotToolMeasureOffset()
{
    keypadAction(tr("Set Tool Setter Offset") + QLatin1Char('\n'),
                 QStringLiteral("cnc-gvariable-5479"));
}

void KToolsView::slotMove2Sensor()
{
    confirmRun(QStringLiteral("M425: ") + tr("Move To Tool Length Sensor. Are you sure?"),
               QStringLiteral("M425 (Move to Tool Length Sensor)"));
}

void KToolsView::slotSurfaceMeasure()
{
    // A box of its own: the surface measure is asked for even while another box is open.
    const QString message = tr("Run Surface Measure procedure") + QLatin1Char('\n') +
                            tr("(M400 macro)") + QLatin1Char('\n') + tr("Are you sure?");
    auto *box = new KMessageBox(&message, 0, false);
    connect(box, &KMessageBox::acceptedFirst, this, &KToolsView::surfaceMeasure);
    box->show();
}

void KToolsView::surfaceMeasure()
{
    if (ZelCNC *cnc = commandCore()) {
        QStringList lines{QStringLiteral("M400")};
        cnc->directRun(&lines);
    }
}

void KToolsView::slotConsoleDown()
{
    qDebug() << "void KToolsView::consoleDown()";
    confirmRun(QStringLiteral("M468: ") + tr("Probe Console Down. Are you sure?"),
               QStringLiteral("M468 (Probe Console Down)"));
}

void KToolsView::slotConsoleUp()
{
    qDebug() << "void KToolsView::consoleUp()";
    confirmRun(QStringLiteral("M469: ") + tr("Probe Console Up. Are you sure?"),
               QStringLiteral("M469 (Probe Console Up)"));
}

void KToolsView::slotShiftToolLength()
{
    keypadAction(tr("Add Offset to the ALL tool length"), QStringLiteral("cnc-tool-length-add"));
}

void KToolsView::slotDoorOpen()
{
    confirmProgram(tr("Open Door") + QLatin1Char('\n') + tr("Are you sure?"),
                   QStringLiteral("__DOOR_OPEN"));
}

void KToolsView::slotDoorClose()
{
    confirmProgram(tr("Close Door") + QLatin1Char('\n') + tr("Are you sure?"),
                   QStringLiteral("__DOOR_CLOSE"));
}

void KToolsView::slotLatheZPlus()
{
    confirmRun(QStringLiteral("M465(Z+): ") + tr("Left Tool Measure. Are you sure?"),
               QStringLiteral("M465 (Left Tool Measure Z+)"));
}

void KToolsView::slotLatheXMinus()
{
    confirmRun(QStringLiteral("M464(X-): ") + tr("Tool Measure. Are you sure?"),
               QStringLiteral("M464 (Tool Measure X-)"));
}

void KToolsView::slotLatheXPlus()
{
    confirmRun(QStringLiteral("M463(X+): ") + tr("Tool Measure. Are you sure?"),
               QStringLiteral("M463 (Tool Measure X+)"));
}

void KToolsView::slotLatheXZMinus()
{
    confirmRun(QStringLiteral("M461(ZX-): ") + tr("Tool Measure. Are you sure?"),
               QStringLiteral("M461 (Tool Measure ZX-)"));
}

void KToolsView::slotLatheXZPlus()
{
    confirmRun(QStringLiteral("M460(ZX+): ") + tr("Tool Measure. Are you sure?"),
               QStringLiteral("M460 (Tool Measure ZX+)"));
}

void KToolsView::slotLatheZMinus()
{
    confirmRun(QStringLiteral("M462(Z-): ") + tr("Right Tool Measure. Are you sure?"),
               QStringLiteral("M462 (Right Tool Measure Z-)"));
}

// The assign buttons carry their own keypad (KSvgButton::numpadHandler); these two stay for
// screens that name them and do nothing.
void KToolsView::slotLatheXAssign() {}

void KToolsView::slotLatheZAssign() {}
