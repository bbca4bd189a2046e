// Fuzz target: screen items of the tab widgets, the work-offsets table and the G-variables
// view, one item per line: tab-separated "attribute=value" pairs. Each item builds a
// KTabWidget, a NarcutTab, a KOffsetsView and a GVarsView, shown, resized, the table accepted
// with the text of the pair "cell" in every cell, the same text typed as the view's first
// address and the view refreshed once, on the offscreen platform. A tab widget must have one page
// per tab text, the table only axes 0 to 7, and the view no negative address.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <motion/ctfifo.h>
#include <screen/gvarsview.h>
#include <screen/kdisplay.h>
#include <screen/koffsetsview.h>
#include <screen/ktabsheet.h>
#include <screen/ktabwidget.h>
#include <screen/narcuttab.h>

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTimerEvent>
#include <memory>

// The tab texts and the rows and columns a line may ask for, so that one input stays small.
static constexpr int MaxParts = 64;

static void checkTabItem(KXmlItem &item)
{
    const QString tabs = item.attribute(QStringLiteral("tabs"));
    const int texts = tabs.isEmpty() ? 0 : tabs.split(QLatin1Char(';')).size();
    KTabWidget tabWidget(nullptr, &item);
    if (int(tabWidget.pages.size()) != texts)
        zelFuzzFail("a tab widget whose pages are not its tab texts");
    tabWidget.resize(300, 200);
    tabWidget.show();
    if (!tabWidget.pages.empty())
        tabWidget.setCurrentWidget(tabWidget.pages.back());
    tabWidget.hide();

    NarcutTab narcut(nullptr, &item);
    if (narcut.pages.size() != texts)
        zelFuzzFail("an OEM tab widget whose pages are not its tab texts");
    narcut.resize(300, 200);
    narcut.show();

    KOffsetsView offsets(nullptr, &item);
    for (int axis : offsets.axes) {
        if (axis < 0 || axis > 7)
            zelFuzzFail("a work-offsets column outside the axes 0 to 7");
    }
    offsets.resize(400, 300);
    offsets.show();
    for (QLineEdit *cell : offsets.findChildren<QLineEdit *>())
        cell->setText(item.attribute(QStringLiteral("cell")));
    offsets.accept();

    GVarsView vars(nullptr, &item);
    vars.resize(850, 350);
    vars.show();
    if (!vars.groups.isEmpty())
        vars.groups.first()->addressDisplay->validateData(item.attribute(QStringLiteral("cell")));
    QTimerEvent tick(vars.timerId);
    QCoreApplication::sendEvent(&vars, &tick);
    for (const gvars_show_group_t *group : vars.groups) {
        if (group->address < 0)
            zelFuzzFail("a G-variables row at a negative address");
    }
}

ZEL_FUZZ_WIDGETS_TARGET(screentabs)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    const QStringList lines = QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        KXmlItem item;
        item.Tag = QStringLiteral("value");
        bool small = true;
        for (const QString &field : line.split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
            const int equals = field.indexOf(QLatin1Char('='));
            const QString name = field.left(equals);
            const QString value = field.mid(equals + 1);
            if ((name == QLatin1String("rows") || name == QLatin1String("cols")) &&
                value.toInt() > MaxParts)
                small = false;
            if (value.count(QLatin1Char(';')) > MaxParts)
                small = false;
            item.Attributes.append(name, value);
        }
        item.parseAttributes();
        if (small)
            checkTabItem(item);
    }
    // No compiler takes the G10 L2 batches the table sent.
    ToCompiler.clear();
    return 0;
}
