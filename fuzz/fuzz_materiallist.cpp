// Fuzz target: the laser material list built from a screen item. The input's first element
// gives the item's attributes (the places "list" and "button", "hidden"); the panel is shown
// on the offscreen platform, resized, shown again and its button pressed with the first row
// current. A list must exist exactly when "list" holds four decimal places once its empty
// parts are dropped, placed at them; a button exactly when "button" holds five parts, the first
// four decimal; "hidden" "1" alone hides the panel at construction; a press always hides it.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <process/gui/kmateriallistview.h>
#include <screen/ksvgbutton.h>

#include <QListWidget>
#include <memory>

// The place of `text` by hand: the parts without empty ones, `parts` of them, the first four
// decimal integers.
static bool expectedPlace(const QString &text, int parts, int place[4])
{
    const QStringList values = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (values.size() != parts)
        return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        place[i] = values.at(i).toInt(&ok, 10);
        if (!ok)
            return false;
    }
    return true;
}

ZEL_FUZZ_WIDGETS_TARGET(materiallist)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);

    KXmlItem item;
    if (!zelFuzzScreenItem(data, size, item))
        return 0;
    int listPlace[4], buttonPlace[4];
    const bool list = expectedPlace(item.attribute(QStringLiteral("list")), 4, listPlace);
    const bool button = expectedPlace(item.attribute(QStringLiteral("button")), 5, buttonPlace);
    const bool hidden = item.attribute(QStringLiteral("hidden")) == QLatin1String("1");

    QWidget parent;
    auto *view = new KMaterialListView(&parent, &item);
    parent.show();
    if (view->isVisible() == hidden)
        zelFuzzFail("the panel's visibility does not follow \"hidden\"");
    view->show();
    view->resize(view->baseWidth / 2, view->baseHeight / 3);
    if (!view->isBuilt())
        zelFuzzFail("a shown panel is not built");
    if ((view->list() != nullptr) != list || (view->button() != nullptr) != button)
        zelFuzzFail("the list or the button does not follow its place");
    for (auto [widget, place] : {std::pair<QWidget *, int *>{view->list(), listPlace},
                                 std::pair<QWidget *, int *>{view->button(), buttonPlace}}) {
        int x = 0, y = 0, width = 0, height = 0;
        if (widget && (!view->getFlexData(widget, x, y, width, height) || x != place[0] ||
                       y != place[1] || width != place[2] || height != place[3]))
            zelFuzzFail("a widget is not placed where its item says");
    }
    if (view->list() && view->list()->count() > 0)
        view->list()->setCurrentRow(0);
    view->loadMaterialData();
    if (view->isVisible())
        zelFuzzFail("a press left the panel shown");
    return 0;
}
