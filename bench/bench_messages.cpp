// Operator messages on the offscreen platform with a core object whose message log file is off:
// a repeat of the newest text, a new text (its line to the core object and its signal), and a
// tick of the message popup over a queue of 100,000 messages whose last ten are on show.
#include "corebenchmain.h"

#include <core/kmessage.h>
#include <core/zelmessage.h>
#include <screen/messagespopup.h>

#include <QApplication>
#include <QMutexLocker>
#include <QTimerEvent>
#include <benchmark/benchmark.h>

namespace
{

ZelCNC *g_cnc = nullptr;

void clearQueue()
{
    QMutexLocker lock(&MessageMutex);
    messages.clear();
}

} // namespace

static void BM_KMessageRepeat(benchmark::State &state)
{
    clearQueue();
    kmessage(QStringLiteral("Error: limit switch X+ is active"), 1);
    const QString text = QStringLiteral("Error: limit switch X+ is active");
    for (auto _ : state)
        kmessage(text, 1);
    QMutexLocker lock(&MessageMutex);
    state.counters["records"] = messages.size();
}
BENCHMARK(BM_KMessageRepeat)->Unit(benchmark::kMicrosecond);

static void BM_KMessageNew(benchmark::State &state)
{
    clearQueue();
    const QString texts[2] = {QStringLiteral("Program started"),
                              QStringLiteral("Program stopped")};
    int i = 0;
    int lines = 0;
    QObject::connect(g_cnc, QOverload<QString>::of(&ZelCNC::messageEvent), g_cnc,
                     [&lines](const QString &) { ++lines; });
    for (auto _ : state) {
        kmessage(texts[i], 0);
        i ^= 1;
    }
    QObject::disconnect(g_cnc, QOverload<QString>::of(&ZelCNC::messageEvent), g_cnc, nullptr);
    state.counters["lines"] = lines;
    clearQueue();
}
BENCHMARK(BM_KMessageNew)->Unit(benchmark::kMicrosecond);

static QDateTime benchNow()
{
    return QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7));
}

static void BM_PopupTick(benchmark::State &state)
{
    const KMessageClock previous = setKMessageClock(&benchNow);
    clearQueue();
    {
        QMutexLocker lock(&MessageMutex);
        for (int i = 0; i < 100000; ++i)
            messages.append(ZelMessage(QStringLiteral("Message %1 of the run").arg(i), i & 1, true));
    }
    QWidget page;
    page.resize(1024, 768);
    MessagesPopup popup(&page);
    page.show();
    QTimerEvent tick(popup.tickTimerId());
    QCoreApplication::sendEvent(&popup, &tick);
    for (auto _ : state)
        QCoreApplication::sendEvent(&popup, &tick);
    state.counters["shown"] = popup.shownLines().size();
    clearQueue();
    setKMessageClock(previous);
}
BENCHMARK(BM_PopupTick)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installKMessageQueue();
    return runWithCore(argc, argv, g_cnc);
}
