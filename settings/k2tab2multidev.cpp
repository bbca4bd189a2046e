#include <settings/k2tab2multidev.h>

#include <screen/nwidget.h>
#include <settings/k2tabmultidevice.h>

#include <QMetaObject>

namespace
{

QString joined(const QString &title)
{
    return K2Tab2Multidev::tr("Multi-Device") + QStringLiteral("/") + title;
}

QWidget *plainPage(QWidget *parent, const QString &title)
{
    auto *page = new NWidget(parent);
    page->setObjectName(title);
    return page;
}

// A page's own accept, which stores it only while it is on view.
void acceptPage(QWidget *page)
{
    if (!page)
        return;
    if (auto *settingsPage = qobject_cast<NWidget *>(page))
        settingsPage->accept();
    else if (page->metaObject()->indexOfMethod("accept()") >= 0)
        QMetaObject::invokeMethod(page, "accept", Qt::DirectConnection);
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
        const QString title = joined(tr("Inputs"));
        inputs = plainPage(this, title);
        addTab(inputs, title);
    }
    if (!test) {
        const QString title = joined(tr("Test"));
        test = plainPage(this, title);
        addTab(test, title);
    }
    if (!pidConfig) {
        const QString title = joined(tr("PID Config"));
        pidConfig = plainPage(this, title);
        addTab(pidConfig, title);
    }
    QTabWidget::showEvent(event);
}

void K2Tab2Multidev::accept()
{
    if (!isVisible())
        return;
    for (QWidget *page : {static_cast<QWidget *>(devices), inputs, test, pidConfig})
        acceptPage(page);
}
