// Fuzz target: the layout attributes of a board scope, one "attribute=value" pair per line,
// read by the scope's constructor on the offscreen platform. The scope, shown at 400 x 200,
// then samples 300 ticks of a fixed status record and G-variables with logging on, takes
// presses into its left and right quarters and paints. It may reserve at most four traces, one
// graph each, every trace keeps its 1024 samples, and the zoom stays within its limit and on
// the plot.
#include "fuzzcore.h"
#include "fuzzwidgets.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/splotwidget.h>
#include <screen/zelscope.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimerEvent>
#include <memory>

static void press(ZelScope &scope, int x)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(x, 100), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&scope, &event);
}

ZEL_FUZZ_WIDGETS_TARGET(scope)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    zelFuzzCore([](ZelCNC &cnc) {
        zelcnc_hw_t status{};
        for (int i = 0; i < 8; ++i) {
            status.adc[i] = quint16(100 * i + 1);
            status.pwm[i] = quint16(0xFFFF - i);
        }
        cnc.keepBoardStatus(status);
        for (int n : {1, 2, 5493, 7229, 8701})
            cnc.setVariable(n, n * 0.5);
    });

    QXmlStreamAttributes attributes;
    const QStringList lines = QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            attributes.append(line.left(equals), line.mid(equals + 1));
    }
    // The background is looked up in the working folder; a scope keeps it as a renderer.
    auto scope = std::make_unique<ZelScope>(nullptr, attributes);
    scope->resize(400, 200);
    scope->show();
    if (scope->traceCount > ZelScope::MaxTraces)
        zelFuzzFail("more than four traces reserved");
    if (scope->plotWidget()->graphs.size() != scope->traceCount)
        zelFuzzFail("a graph count other than the trace count");
    scope->setLog(QStringLiteral("fuzz"));
    for (int i = 0; i < 300; ++i) {
        QTimerEvent event(scope->samplingTimerId());
        QCoreApplication::sendEvent(scope.get(), &event);
    }
    for (const QList<double> &trace : scope->traces) {
        if (trace.size() != ZelScope::TraceLength)
            zelFuzzFail("a trace that lost its length");
    }
    for (int i = 0; i < 40; ++i)
        press(*scope, 10);
    if (qAbs(qint64(scope->top)) > ZelScope::MaxZoomLimit ||
        qAbs(qint64(scope->bottom)) > ZelScope::MaxZoomLimit)
        zelFuzzFail("the zoom went beyond its limit");
    if (scope->plotWidget()->yRange != qMakePair(double(scope->bottom), double(scope->top)))
        zelFuzzFail("the plot's Y range is not the zoom's");
    for (int i = 0; i < 40; ++i)
        press(*scope, 390);
    scope->grab();
    scope->setLog(QString());
    scope.reset();
    return 0;
}
