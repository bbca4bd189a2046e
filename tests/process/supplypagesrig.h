#pragma once

#include "cutchartrig.h"
#include "supplyrig.h"

#include <machine/zelhelperfactories.h>
#include <process/khyperthermcom.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

// The core object with the real power-supply link and an empty cut chart store, its messages to
// the transport recorded, for the power-supply pages. The link's queue holds what it was given
// at construction ("remote", "hello"); the tests drive its ticks with hprCheck.
class SupplyPagesCore : public CutchartsStoreCore
{
public:
    ~SupplyPagesCore() override { stopCoreThreads(*this); }
    void send2Message(quint16, const QString &text) override { sent << text; }
    KHyperthermCom *link() { return static_cast<KHyperthermCom *>(hyperthermCom()); }
    QStringList sent;
};

// A home folder of its own and the core object in it, the process current at 130.
class SupplyPagesRig
{
public:
    SupplyPagesRig()
    {
        m_savedHome = qgetenv("HOME");
        qputenv("HOME", m_home.path().toLocal8Bit());
        ZelHelperFactories factories;
        factories.hyperthermCom = [](ZelCNC *c) -> KHyperthermComBase * {
            return new KHyperthermCom(c);
        };
        core = CutchartsStoreCore::make<SupplyPagesCore>(factories);
        core->setVariable(KHyperthermCom::GVarProcessCurrent, 130);
    }
    ~SupplyPagesRig()
    {
        core.reset();
        qputenv("HOME", m_savedHome);
    }
    KHyperthermCom &link() { return *core->link(); }
    // Sends every queued command, the resend setting off: the queue ends empty.
    void drain()
    {
        const bool resend = link().resendIfNoReply();
        link().setResendIfNoReply(false);
        while (link().queuedCount() > 0)
            link().hprCheck();
        link().setResendIfNoReply(resend);
    }
    // The supply's reply with the data part `text` ("0027": status 7), framed with its checksum.
    void reply(const QString &text) { receive(link(), supplyFrame(text).toLatin1()); }

    std::unique_ptr<SupplyPagesCore> core;

private:
    QTemporaryDir m_home;
    QByteArray m_savedHome;
};

// The button of `page` showing `text`; null without one.
inline QPushButton *buttonNamed(QWidget &page, const QString &text)
{
    for (QPushButton *button : page.findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}
