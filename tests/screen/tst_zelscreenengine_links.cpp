// A screen item's web link through its dispatcher and the screen engine to the desktop's
// handler of the link's kind, with handlers of the test in place of the desktop's.
#include <core/kxmlitem.h>
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/zelscreenengine.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QDesktopServices>
#include <QUrl>
#include <QtTest>

namespace
{

// Keeps every URL the desktop services hand it.
class LinkReceiver : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &url) { urls << url.toString(); }

public:
    QStringList urls;
};

} // namespace

class TstZelScreenEngineLinks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensTheItemsLink_data();
    void opensTheItemsLink();

private:
    LinkReceiver m_receiver;
};

void TstZelScreenEngineLinks::init()
{
    m_receiver.urls.clear();
    for (const char *scheme : {"zeltest", "mailto", "http"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_receiver, "open");
}

void TstZelScreenEngineLinks::cleanup()
{
    for (const char *scheme : {"zeltest", "mailto", "http"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void TstZelScreenEngineLinks::opensTheItemsLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("test scheme") << "zeltest:/manual/page-2"
                                 << QStringList{"zeltest:/manual/page-2"};
    QTest::newRow("mail") << "mailto:a@b" << QStringList{"mailto:a@b"};
    // An address as a person types it becomes a web link.
    QTest::newRow("bare address") << "example.org/help" << QStringList{"http://example.org/help"};
    QTest::newRow("no link") << "" << QStringList{};
}

void TstZelScreenEngineLinks::opensTheItemsLink()
{
    QFETCH(QString, link);
    QFETCH(QStringList, opened);
    ZelScreenEngine engine;
    const ZelGuiNeighbours previous = setZelGuiNeighbours({nullptr, &engine, &engine, &engine});
    {
        ZelCNC cnc;
        KXmlItem item;
        setItemAttributes(item, {"name=help", "action=weblink-open", "link=" + link});
        KHotDispatcher *dispatcher = cnc.appendHotItem(&item);
        QCOMPARE(dispatcher->kind, int(KHotDispatcher::hot_weblink_open));
        dispatcher->dispatch();
        QCOMPARE(m_receiver.urls, opened);
    }
    setZelGuiNeighbours(previous);
}

ZEL_TEST(TstZelScreenEngineLinks)
#include "tst_zelscreenengine_links.moc"
