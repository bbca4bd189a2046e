#pragma once

#include "screenpages.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/messagelabel.h>
#include <screen/zelitemswidget.h>
#include <support/itemattributes.h>

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A core object that records the direct runs, PLC commands, actions, settings applied through
// it and the reloads of the laser preset page, and otherwise behaves as the real one.
class PanelCore : public ZelCNC
{
public:
    bool directRun(QStringList *lines) override
    {
        calls << "run " + lines->join(QLatin1Char('|'));
        return true;
    }
    void directPLC(const QString &name, int parameter, bool) override
    {
        calls << QStringLiteral("plc %1 %2").arg(name).arg(parameter);
    }
    void directPLC(const QString &name, const QString &parameter, bool) override
    {
        calls << QStringLiteral("plc %1 %2").arg(name, parameter);
    }
    void multidevPLC(const QString &action) override { calls << "multidev " + action; }
    void applyAction(const QString &action, int number, KXmlItem *, bool flag) override
    {
        calls << QStringLiteral("action %1 %2 %3").arg(action).arg(number).arg(flag);
    }
    bool readCfgValue(KXmlItem *item, double value) override
    {
        calls << QStringLiteral("cfg %1 %2").arg(item->attribute("name")).arg(value);
        return ZelCNC::readCfgValue(item, value);
    }
    void readCfgTextValue(KXmlItem *item, const QString &text) override
    {
        calls << QStringLiteral("cfgtext %1 %2").arg(item->attribute("name"), text);
    }
    void refreshJob() override { calls << QStringLiteral("refreshJob"); }
    void refreshJobNReset() override { calls << QStringLiteral("refreshJobNReset"); }
    void reloadLaserPresetTab(int preset) override
    {
        calls << QStringLiteral("reloadLaserPresetTab %1").arg(preset);
    }
    QStringList calls;
};

// Helpers of the panel tests.
namespace panels
{

// An item of those "name=value" attributes and an optional message, parsed as the profile
// reader parses it.
inline KXmlItem itemWith(const QStringList &attributes, const QString &message = QString())
{
    KXmlItem item;
    setItemAttributes(item, attributes);
    if (!message.isEmpty())
        item.Messages << message;
    item.parseAttributes();
    return item;
}

// A panel with a vertical box layout and no screen item.
struct Panel : ZelItemsWidget {
    Panel() : ZelItemsWidget(nullptr, static_cast<KXmlItem *>(nullptr)) {}
};

// A panel of a screen layout element named `name`, filled 100 ms after it is made.
struct NamedPanel : ZelItemsWidget {
    explicit NamedPanel(const QString &name) : ZelItemsWidget(nullptr, attributes(name)) {}
    static QXmlStreamAttributes &attributes(const QString &name)
    {
        static QXmlStreamAttributes a;
        a.clear();
        a.append("name", name);
        return a;
    }
};

// The question a press opened (a new cancel/OK box), cancelled again so that nothing runs
// and no box stays open for the next case; empty when the press opened none.
inline QString questionOpenedBy(const std::function<void()> &press)
{
    KMessageBoxContent &content = KMessageBox::Content_CancelOk;
    const KMessageBox *before = content.currentBox;
    press();
    KMessageBox *opened = content.currentBox;
    if (!opened || opened == before)
        return QString();
    const QString text = content.label ? content.label->text() : QString();
    opened->reject();
    return text;
}

} // namespace panels


// A screen item that is not on the core object's list: attributes as "name=value" texts,
// parsed as the profile reader parses them.
inline std::unique_ptr<KXmlItem> screenItem(const QStringList &attributes)
{
    auto item = std::make_unique<KXmlItem>();
    item->Tag = QStringLiteral("value");
    setItemAttributes(*item, attributes);
    item->parseAttributes();
    return item;
}

// An operate screen that counts its refreshes.
class CountingWorkView : public RecordingPage
{
public:
    void updateView() override { ++updates; }
    int updates = 0;
};

// The recording core object with the screen engine installed and HOME in a temporary folder
// for the test's lifetime.
struct PanelFixture {
    PanelFixture() : home(qgetenv("HOME"))
    {
        qputenv("HOME", dir.path().toLocal8Bit());
        screens = std::make_unique<InstalledScreens>();
        screens->engine.setWorkView(&work);
        cnc = std::make_unique<PanelCore>();
    }
    ~PanelFixture()
    {
        cnc.reset();
        screens.reset();
        qputenv("HOME", home);
    }
    PanelFixture(const PanelFixture &) = delete;
    PanelFixture &operator=(const PanelFixture &) = delete;

    // A screen item of the core object's list: attributes as "name=value" texts, an optional
    // message; parsed as the profile reader parses it.
    KXmlItem *addScreenItem(const QStringList &attributes, const QString &message = QString())
    {
        KXmlItem item;
        item.Tag = QStringLiteral("value");
        setItemAttributes(item, attributes);
        if (!message.isEmpty())
            item.Messages << message;
        item.parseAttributes();
        cnc->configItems.append(item);
        return &cnc->configItems.last();
    }

    QTemporaryDir dir;
    QByteArray home;
    CountingWorkView work;
    std::unique_ptr<InstalledScreens> screens;
    std::unique_ptr<PanelCore> cnc;
};
