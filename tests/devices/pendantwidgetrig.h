#pragma once

#include <devices/pendant/kpendantwidget.h>
#include <machine/pendant_widget_cfg_t.h>
#include <machine/zelglobals.h>
#include <settings/settingspagerig.h>
#include <support/devicerig.h>

#include <QWidget>
#include <memory>

// The recording core object whose jog slots only report their names (jogged), so that a jog
// button's press reaches the test and no board; the pendant widget finds these slots by name,
// as it finds the core object's own.
class PendantJogCore : public RecordingCore
{
    Q_OBJECT

signals:
    void jogged(const QString &slot);

public slots:
    void xplusJogStart() { emit jogged(QStringLiteral("xplusJogStart")); }
    void xminusJogStart() { emit jogged(QStringLiteral("xminusJogStart")); }
    void yplusJogStart() { emit jogged(QStringLiteral("yplusJogStart")); }
    void yminusJogStart() { emit jogged(QStringLiteral("yminusJogStart")); }
    void zplusJogStart() { emit jogged(QStringLiteral("zplusJogStart")); }
    void zminusJogStart() { emit jogged(QStringLiteral("zminusJogStart")); }
    void xyplusJogStart() { emit jogged(QStringLiteral("xyplusJogStart")); }
    void xyminusJogStart() { emit jogged(QStringLiteral("xyminusJogStart")); }
    void xplusyminusJogStart() { emit jogged(QStringLiteral("xplusyminusJogStart")); }
    void xminusyplusJogStart() { emit jogged(QStringLiteral("xminusyplusJogStart")); }
    void aplusJogStart() { emit jogged(QStringLiteral("aplusJogStart")); }
    void aminusJogStart() { emit jogged(QStringLiteral("aminusJogStart")); }
    void bplusJogStart() { emit jogged(QStringLiteral("bplusJogStart")); }
    void bminusJogStart() { emit jogged(QStringLiteral("bminusJogStart")); }
    void xJogStop() { emit jogged(QStringLiteral("xJogStop")); }
    void yJogStop() { emit jogged(QStringLiteral("yJogStop")); }
    void zJogStop() { emit jogged(QStringLiteral("zJogStop")); }
    void xyJogStop() { emit jogged(QStringLiteral("xyJogStop")); }
    void aJogStop() { emit jogged(QStringLiteral("aJogStop")); }
    void bJogStop() { emit jogged(QStringLiteral("bJogStop")); }
};

// A real core object over a profile of its own whose "cnc-interface-pendant-view" item is
// `view` (none when empty), and a parent widget of 1000 x 800 for the pendant. The pendant
// layout record is global: it starts from its defaults and is left so.
struct PendantWidgetRig : SettingsPageRigOf<PendantJogCore> {
    explicit PendantWidgetRig(const QByteArray &view = QByteArray())
        : SettingsPageRigOf<PendantJogCore>(resetLayout(view), RigHome::Temporary)
    {
        // The interface reader of a profile load fills the layout record.
        core->tabscreen_init();
        parent = std::make_unique<QWidget>();
        parent->resize(1000, 800);
    }
    ~PendantWidgetRig()
    {
        parent.reset();
        PendantWidget = nullptr;
        pendant_widget_cfg = pendant_widget_cfg_t();
    }
    // The popup form in the core object's pendant mode.
    KPendantWidget *popup()
    {
        return new KPendantWidget(parent.get(), core->pendant_view);
    }
    KPendantWidget *screenItem(QXmlStreamAttributes attributes)
    {
        return new KPendantWidget(parent.get(), attributes);
    }
    KPendantWidget *shown(KPendantWidget *pendant)
    {
        parent->show();
        pendant->show();
        return pendant;
    }
    QStringList moves() const { return core->calls().filter(QStringLiteral("cmdPendantMove")); }

    static QByteArray resetLayout(const QByteArray &view)
    {
        pendant_widget_cfg = pendant_widget_cfg_t();
        return view;
    }

    std::unique_ptr<QWidget> parent;
};
