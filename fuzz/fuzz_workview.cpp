// Fuzz target: a profile file read as a screen layout into the work screen. The input's bytes
// go from their root element through ZelCNC::parseScreenLayout to the screen engine, whose
// operate screen is a real WorkView: every view name it knows is built from the element's
// attributes (panel rules, containers, icon sizes, sizes, title fonts), on the offscreen
// platform. After each input every container must lie on the page, every kept view be a child
// of the page, and the page goes with all it holds.
#include "fuzzwidgets.h"

#include <app/workview.h>
#include <core/kxmlconfig.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <screen/messagewidget.h>
#include <screen/zelscreenengine.h>
#include <views/nclistview.h>

#include <QXmlStreamReader>
#include <memory>

namespace
{

bool onPage(QWidget *widget, QWidget *page)
{
    return widget && (widget == page || page->isAncestorOf(widget));
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(workview)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16384;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    static ZelScreenEngine engine;
    static bool installed = false;
    if (!installed) {
        setZelGuiNeighbours({nullptr, &engine, &engine, &engine});
        installed = true;
    }

    auto page = std::make_unique<WorkView>();
    page->resize(1024, 768);
    engine.setWorkView(page.get());
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (reader.readNextStartElement())
        cnc->parseScreenLayout(reader, false);
    page->resize(800, 600);
    for (const ZelTab_h &container : page->containers()) {
        if (container.widget && !onPage(container.widget, page.get()))
            zelFuzzFail("a container outside the work screen", container.name);
    }
    for (QWidget *kept : {page->ncViewR.data(), static_cast<QWidget *>(page->lineList.data()),
                          static_cast<QWidget *>(page->logView.data()),
                          static_cast<QWidget *>(page->title.data())}) {
        if (kept && !onPage(kept, page.get()))
            zelFuzzFail("a kept view outside the work screen");
    }
    engine.setWorkView(nullptr);
    cnc->registry().screenDocument()->clear();
    page.reset();
    // The pendant is made for the screen container, which the target has none of: the page.
    PendantWidget = nullptr;
    engine.idleOnlyWidgets.clear();
    engine.runOnlyWidgets.clear();
    return 0;
}
