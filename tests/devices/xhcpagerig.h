#pragma once

#include <devices/pendant/k2tabxhc.h>
#include <machine/zelxhcbase.h>
#include <motion/zel_xhc_t.h>
#include <settings/settingspagerig.h>

#include <QMutexLocker>

// The settings core without its pendant check: the page's tests play the pendant thread on
// the shared record themselves, and one holds XHCMutex on the test's thread, which the check
// would wait on for ever.
class XhcPageCore : public SettingsPageCore
{
public:
    void checkXHC() override {}
};

// The wireless pendant page shown in a parent of `size` on a real core object over a profile
// of its own; the shared pendant record is emptied before and after, since every page and
// test of the program shares it.
struct XhcPageRig : SettingsPageRigOf<XhcPageCore> {
    explicit XhcPageRig(const QByteArray &items = QByteArray(), const QSize &size = {1000, 800})
        : SettingsPageRigOf<XhcPageCore>(items, RigHome::Temporary)
    {
        resetRecord();
        parent = std::make_unique<QWidget>();
        parent->resize(size);
        page = new K2TabXHC(parent.get(), core.get());
        page->resize(size);
    }
    ~XhcPageRig()
    {
        parent.reset();
        resetRecord();
    }
    K2TabXHC *show()
    {
        parent->show();
        return page;
    }
    // A catalogue of a few entries, "fake" first as the core object's own.
    void smallCatalogue()
    {
        core->hotkey_slot_keys =
            QStringList{"fake", "player-play", "direct-run:", "player-nc-reset"};
        core->hotkey_slot_labels = QStringList{"Not defined", "Play", "Run G-code", "Reset"};
    }
    static void resetRecord()
    {
        xhc.test_mode = false;
        xhc.key_code = 0;
        xhc.axis_code = 0;
        xhc.wheel_count = 0;
        QMutexLocker lock(&XHCMutex);
        xhc.messages.clear();
        xhc.device_list.clear();
    }

    std::unique_ptr<QWidget> parent;
    K2TabXHC *page = nullptr;
};
