// The views a panel makes by name for the screen layouts and its "zelitems" items, and the
// job-state lists its widgets join.
#include <screen/zelitemswidget.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/kwidget.h>
#include <screen/probingwidget.h>
#include <screen/statusbar.h>
#include <screen/zelscreenengine.h>
#include <screen/zelviewfactories.h>

#include <QDebug>

void ZelItemsWidget::addToRunStateLists(QWidget *widget, const QString &shwop)
{
    int mode = 0;
    if (!widget || shwop.isEmpty() || !readDecimalInt(shwop, mode) || (mode != -1 && mode != 1))
        return;
    auto *engine = dynamic_cast<ZelScreenEngine *>(zelGuiNeighbours().dialogs);
    if (mode == -1) {
        if (engine)
            engine->runOnlyWidgets << widget;
        widget->hide();
    } else if (engine) {
        engine->idleOnlyWidgets << widget;
    }
}

QWidget *ZelItemsWidget::appendView(const QString &viewName, QXmlStreamAttributes &attributes,
                                    KXmlItem *viewItem)
{
    if (viewName == QLatin1String("zelitems")) {
        const auto value = [&attributes](const char *attributeName) {
            return attributes.value(QLatin1String(attributeName)).toString();
        };
        auto *panel = new ZelItemsWidget(this, attributes);
        if (viewItem)
            panel->item = viewItem;
        addToRunStateLists(panel, value("SHWOP"));
        if (value("hidden") == QLatin1String("1") || value("hidden") == QLatin1String("yes"))
            panel->hide();
        int side = 0;
        if (readDecimalInt(value("width"), side) && side > 0)
            panel->setMinimumWidth(side);
        if (readDecimalInt(value("height"), side) && side > 0)
            panel->setMinimumHeight(side);
        panel->setBgColor(value("bgColor"));
        return panel;
    }
    if (viewName == QLatin1String("statusbar"))
        return new StatusBar(this, attributes);
    if (viewName == QLatin1String("zelprobing"))
        return new ProbingWidget(this, attributes);
    // Views of later folders: their makers read what else they need (the core object's
    // standard button width for the rotation and centring views, the first capture device for
    // the camera view, which is null without one).
    static const QStringList registered{"cvview", "cameraview", "rotationview", "centringview",
                                        "pendant"};
    if (registered.contains(viewName)) {
        QWidget *view = ZelViewFactories::make(viewName, this, attributes, viewItem);
        // The pendant popup lives embedded in the panel, off the modal stack.
        if (viewName == QLatin1String("pendant")) {
            auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
            if (auto *popup = qobject_cast<KWidget *>(view); popup && cnc)
                cnc->takeModal(popup);
        }
        return view;
    }
    qDebug() << "ZelItemsView::appendView(): Unknown Name:" << viewName;
    return nullptr;
}
