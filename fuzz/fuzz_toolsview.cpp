// Fuzz target: the tool table panel built from a screen item. The input's first element gives
// the item's attributes (titles, "label-plus", "tbutton", "tled-position", "tled-on",
// "tled-off", "taddress", the cell size, the tool buttons' actions); the input's bytes switch
// the columns and the lathe layout on and off. The panel is shown on the offscreen platform
// over the tools 0, 1, 2, 7 and 99 (7 listed twice), ticks, has every tool button pressed,
// saves its rows, is hidden and shown again and destroyed. Every row must keep its tool number
// and its always-present length and Z correction cells.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/k2display.h>
#include <screen/kxbutton.h>
#include <settings/ktoolsview.h>

#include <QApplication>
#include <memory>

namespace
{

// The core object with the board's commands dropped: the actions of the fuzzed buttons run
// nothing.
class QuietCore : public ZelCNC
{
public:
    bool directRun(QStringList *) override { return false; }
    void directPLC(const QString &, int, bool) override {}
    void configureToolNumber() override {}
};

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(toolsview)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static std::unique_ptr<QuietCore> cnc(new QuietCore);
    static bool listed = false;
    if (!listed) {
        listed = true;
        KXmlItem *list = cnc->addItem(QStringLiteral("cnc-tools-config"), QString());
        list->setAttribute(QStringLiteral("tools"), QStringLiteral("0;1;2;7;7;99"));
        cnc->tabtools_init();
    }

    KXmlItem item;
    if (!zelFuzzScreenItem(data, size, item))
        return 0;
    const uint8_t switches = size > 0 ? data[size - 1] : 0;
    int *const columns[] = {&cnc->tools_view_diameter,      &cnc->tools_view_corrx,
                            &cnc->tools_view_offsetx,       &cnc->tools_view_offsety,
                            &cnc->tools_view_offsetc,       &cnc->tools_view_offset_plus_x,
                            &cnc->tools_view_offset_plus_z, &cnc->tools_view_lathe};
    for (int i = 0; i < 8; ++i)
        *columns[i] = (switches >> i) & 1;
    cnc->tools_view_tmeasure = cnc->tools_view_door = switches & 1;

    QWidget window;
    window.resize(1280, 800);
    auto *view = new KToolsView(&window, &item);
    view->resize(1280, 800);
    window.show();
    view->tick();
    for (const CToolViewItem &row : view->rows) {
        if (row.button)
            row.button->click();
    }
    view->accept();
    view->hide();
    view->show();
    view->tick();
    const QVector<int> tools = cnc->toolList();
    if (view->rows.size() != tools.size())
        zelFuzzFail("a row for each configured tool");
    for (int k = 0; k < view->rows.size(); ++k) {
        const CToolViewItem &row = view->rows.at(k);
        if (row.tool != tools.at(k) || !row.length || !row.correctionZ)
            zelFuzzFail("a row without its tool or its length and Z correction cells");
    }
    delete view;
    return 0;
}
