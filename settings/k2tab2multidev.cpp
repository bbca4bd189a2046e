/*
 * Fills a tab group with its four pages on the first show and hands a save on to them. Each page
 * pointer doubles as the mark that its page exists, so later shows add no second tab.
 */
#include <settings/k2tab2multidev.h>

#include <settings/k2tabmultidevice.h>
#include <settings/k2tabmultidevinputs.h>
#include <settings/k2tabmultidevpidcfg.h>
#include <settings/k2tabmultidevtest.h>

namespace
{

// The title "Test" becomes "Multi-Device/Test", the first part translated here and the title by
// the caller.
QString joined(const QString &title)
{
    return K2Tab2Multidev::tr("Multi-Device") + QStringLiteral("/") + title;
}

} // namespace

K2Tab2Multidev::K2Tab2Multidev(QWidget *parent) : QTabWidget(parent) {}

void K2Tab2Multidev::showEvent(QShowEvent *event)
{
    if (!devices) {
        devices = new K2TabMultiDevice(this);
        addTab(devices, tr("Multi-Device"));
    }
    if (!inputs) {
        inputs = new K2TabMultidevInputs(this);
        addTab(inputs, joined(tr("Inputs")));
    }
    if (!test) {
        test = new K2TabMultidevTest(this);
        addTab(test, joined(tr("Test")));
    }
    if (!pidConfig) {
        pidConfig = new K2TabMultidevPidCfg(this);
        addTab(pidConfig, joined(tr("PID Config")));
    }
    // Runs last, so the tabs are in place when the base class handles the show.
    QTabWidget::showEvent(event);
}

void K2Tab2Multidev::accept()
{
    if (!isVisible())
        return;
    // Each page stores itself only while it is on view.
    if (devices)
        devices->accept();
    if (inputs)
        inputs->accept();
    if (test)
        test->accept();
    if (pidConfig)
        pidConfig->accept();
}
