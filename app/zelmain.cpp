#include <app/zelcommandline.h>
#include <app/zelmain.h>
#include <core/debuglog.h>
#include <core/version.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <screen/zelscreenengine.h>
#include <settings/zelconnectionitem.h>

#include <QtGlobal>
#include <cstdio>

int zelMain(int argc, char **argv)
{
    ZelCommandLine options;
    options.parse(argc, argv);

    FilterMode = options.filterMode;
    TimeDebugMode = options.timeStamps;
    if (!options.debugFile.isEmpty())
        openDebugFile(options.debugFile.toLocal8Bit().constData());
    qInstallMessageHandler(NormDebugOutput5);
    // The built-in pictures live in a static library: they register only when asked to.
    Q_INIT_RESOURCE(zelcnc);
    // The screens that the core object reaches: their layouts, pages, popups and views.
    ZelScreenEngine screens;
    const ZelGuiNeighbours previous = setZelGuiNeighbours({nullptr, &screens, &screens, &screens});
    // The soft-wired connections of the profile.
    ZelHelperFactories factories = zelHelperFactories();
    factories.connectionItem = [](ZelCNC *core, KXmlItem *item) -> ZelConnectionItemBase * {
        return new ZelConnectionItem(item, core);
    };
    const ZelHelperFactories previousFactories = setZelHelperFactories(factories);

    int result = 0;
    if (options.printVersion) {
        printfVersion();
    } else {
        std::fprintf(stderr, "zelcnc %s: the operator screens are not part of this build yet; "
                             "use -v to print the version\n",
                     qPrintable(getVersionN()));
        result = 2;
    }

    setZelHelperFactories(previousFactories);
    setZelGuiNeighbours(previous);
    closeDebugFile();
    return result;
}
