// Fuzz target: a profile file read as a screen layout. The input's bytes, read as Latin-1 when
// they are not UTF-8, go from their root element through ZelCNC::parseScreenLayout to the screen engine, with pages that make a plain
// widget for every view name: the operate screen, the editor, the diagnose page and the screen
// container with its quick tabs and quick popups, on the offscreen platform. After each input
// the screen document is walked (every item below its parent) and the pages are emptied.
#include "fuzzwidgets.h"

#include <core/kxmlconfig.h>
#include <core/xmltext.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/zelscreenengine.h>
#include <support/plainscreenpages.h>

#include <QApplication>
#include <QScrollBar>
#include <QXmlStreamReader>
#include <memory>

namespace
{

void walkItems(KXmlItem *top)
{
    QVector<KXmlItem *> pending{top};
    while (!pending.isEmpty()) {
        KXmlItem *item = pending.takeLast();
        for (KXmlItem *child : item->Children) {
            if (child->Parent != item)
                zelFuzzFail("an item of the screen document below another parent", child->Tag);
            pending.append(child);
        }
    }
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(screenlayout)(const uint8_t *data, size_t size)
{
    // A nest of 100,000 elements fits: no walk of the document may recurse.
    constexpr size_t MaxInputBytes = 1 << 20;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    static ZelScreenEngine engine;
    static PlainScreenPage work, editor, diagnose;
    static PlainScreenContainer container;
    static bool installed = false;
    if (!installed) {
        setZelGuiNeighbours({nullptr, nullptr, nullptr, &engine});
        engine.setWorkView(&work);
        engine.setEditor(&editor);
        engine.setDiagnoseView(&diagnose);
        engine.setContainer(&container);
        installed = true;
    }

    // As the loader reads "cnc-screen.xml": a file that is not UTF-8 goes in as Latin-1.
    const QByteArray bytes = zelFuzzBytes(data, size);
    QXmlStreamReader reader(xmlWithLatin1Fallback(bytes, QStringLiteral("fuzz")));
    if (reader.readNextStartElement())
        cnc->parseScreenLayout(reader, size % 2 == 1);
    KXmlConfig *document = cnc->registry().screenDocument();
    walkItems(document->Root);
    if (editor.vscroll && editor.vscroll->parentWidget() != editor.widget.get())
        zelFuzzFail("a scroll bar outside the editor");
    if (document->Tail != document->Root)
        zelFuzzFail("a parse left the screen document's insertion point below its root");
    document->clear();
    work.reset();
    editor.reset();
    diagnose.reset();
    container.reset();
    return 0;
}
