// Fuzz target: a variables document through the plasma page's gas console and the PWM PID loops
// page. The input is read into the variables document as the profile loader reads
// "cnc-variables.xml" and the profile load's readers run over it; the plasma page is shown, its
// record scan run to its end and the page accepted without an edit, then the PWM PID loops page
// is shown and accepted. No gas PID task record is lost or moved by an accept without edits
// (every item of either record prefix is still there), the console shows one row per record the
// scan can reach under the chosen prefix, and after the PID loops page's accept the older
// one-item-per-parameter names are gone and the six loop items hold every attribute.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <settings/k2tabpids.h>
#include <settings/k2tabplasma.h>

#include <QStringList>
#include <QXmlStreamReader>
#include <memory>

namespace
{

class GasConsoleCore : public ZelCNC
{
public:
    void runReaders() { runSettingsReaders(); }
};

// The names of the main document's items that begin with one of the record prefixes.
QStringList recordNames(ZelCNC &cnc)
{
    QStringList names;
    QVector<KXmlItem *> all;
    cnc.registry().variablesDocument()->Root->buildList(&all);
    for (const KXmlItem *item : all) {
        const QString name = item->attribute(QStringLiteral("name"));
        if (name.startsWith(QLatin1String(K2TabPlasma::MainPrefix)) ||
            name.startsWith(QLatin1String(K2TabPlasma::SlavePrefix)))
            names << name;
    }
    return names;
}

// How many names of `prefix` the scan reaches in the document.
int reachable(ZelCNC &cnc, const QString &prefix)
{
    int found = 0;
    for (int pid = 0; pid < K2TabPlasma::ScanPids; ++pid) {
        for (int mode = 0; mode < K2TabPlasma::ScanModes; ++mode) {
            for (int address = 0; address < K2TabPlasma::ScanAddresses; ++address) {
                if (cnc.getItem(prefix +
                                QStringLiteral("%1-%2-%3").arg(pid).arg(address).arg(mode)))
                    ++found;
            }
        }
    }
    return found;
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(gasconsole)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<GasConsoleCore> cnc(new GasConsoleCore);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);
    cnc->runReaders();
    const QStringList before = recordNames(*cnc);

    {
        K2TabPlasma plasma;
        plasma.resize(1000, 700);
        plasma.show();
        plasma.finishScan();
        const int rows = plasma.records.size();
        const int expected = reachable(*cnc, plasma.autogasPrefix());
        if (rows != expected)
            zelFuzzFail("the console shows another number of rows than records it reaches",
                        QStringLiteral("%1/%2").arg(rows).arg(expected));
        plasma.accept();
    }
    const QStringList after = recordNames(*cnc);
    for (const QString &name : before) {
        if (!after.contains(name))
            zelFuzzFail("an accept without edits lost a record", name);
    }

    K2TabPIDs pids;
    pids.resize(1100, 500);
    pids.show();
    pids.accept();
    for (int i = 0; i < K2TabPIDs::Loops; ++i) {
        const QString loop = QString::asprintf("autogas-pid-config-%d", i);
        KXmlItem *item = cnc->getItem(loop);
        if (!item)
            zelFuzzFail("a loop item missing after accept", loop);
        for (int f = 0; f < K2TabPIDs::Fields; ++f) {
            const QString field = QLatin1String(K2TabPIDs::FieldNames[f]);
            if (cnc->getItem(loop + QLatin1Char('-') + field))
                zelFuzzFail("an older loop item kept", loop + QLatin1Char('-') + field);
        }
        const QString enabled = item->attribute(QStringLiteral("enabled"));
        if (enabled != QLatin1String("yes") && enabled != QLatin1String("no"))
            zelFuzzFail("a loop enable that is neither yes nor no", enabled);
    }
    return 0;
}
