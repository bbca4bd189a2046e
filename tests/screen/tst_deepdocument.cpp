#include "screenpages.h"

#include <core/kglobal.h>
#include <core/kxmlconfig.h>
#include <machine/zelcnc.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <functional>
#include <sys/resource.h>

// Profile documents nested far deeper than any stack holds frames for: loaded, searched, copied,
// saved and destroyed on a thread with the stack of the program's GUI thread.
class TstDeepDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void screenLayout_data();
    void screenLayout();
    void settingsDocument();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_dir;
    kglobal_t m_kept;
};

namespace
{

constexpr int Levels = 100000;

// The stack the GUI thread gets: the process's stack limit (8 MB when there is none).
uint guiStackBytes()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur > 0)
        return uint(limit.rlim_cur);
    return 8u << 20;
}

// Runs `work` on a thread of that stack size and waits for it.
void onGuiSizedStack(std::function<void()> work)
{
    QThread *thread = QThread::create(std::move(work));
    thread->setStackSize(guiStackBytes());
    thread->start();
    QVERIFY(thread->wait(240000));
    delete thread;
}

QByteArray nested(int levels)
{
    return QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels);
}

// The deepest level below `item` (its children are level 1).
int depthBelow(KXmlItem *item)
{
    int depth = 0;
    QVector<QPair<KXmlItem *, int>> pending{{item, 0}};
    while (!pending.isEmpty()) {
        const auto next = pending.takeLast();
        depth = qMax(depth, next.second);
        for (KXmlItem *child : next.first->Children)
            pending.append({child, next.second + 1});
    }
    return depth;
}

// The deepest element of a file, its root being level 1; -1 when the file does not read.
int depthOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader reader(&file);
    int depth = 0, deepest = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            deepest = qMax(deepest, ++depth);
        else if (reader.isEndElement())
            --depth;
    }
    return reader.hasError() ? -1 : deepest;
}

} // namespace

void TstDeepDocument::init()
{
    m_kept = kglobal;
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    kglobal.profilesRoot = m_root->path();
    kglobal.currentProfile = QStringLiteral("deep");
    m_dir = kglobal.profileFolder(kglobal.currentProfile);
    QVERIFY(QDir().mkpath(m_dir));
}

void TstDeepDocument::cleanup()
{
    kglobal = m_kept;
    m_root.reset();
}

void TstDeepDocument::screenLayout_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("kept");
    // Without a screen section the parse empties the screen document; inside one it keeps the
    // whole nest below `screen`.
    QTest::newRow("below the root") << "<zelcnc>" + nested(Levels) + "</zelcnc>" << 0;
    QTest::newRow("inside a screen section")
        << "<zelcnc><screen><work-layouts><current>w</current></work-layouts>" + nested(Levels) +
               "</screen></zelcnc>"
        << Levels + 1;
}

void TstDeepDocument::screenLayout()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, kept);
    QFile file(m_dir + "/cnc-screen.xml");
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(xml), qint64(xml.size()));
    file.close();

    InstalledScreens screens;
    auto cnc = std::make_unique<ZelCNC>();
    KXmlConfig *document = cnc->registry().screenDocument();
    int depth = -1;
    bool found = false;
    int written = -2;
    qint64 size = -1;
    onGuiSizedStack([&] {
        cnc->loadXmlLayouts();
        depth = depthBelow(document->Root);
        found = document->Root->find(QStringLiteral("nothing of that name")) != nullptr;
        if (kept > 0) {
            // What the screen item editor's save runs on the writer thread: a copy written.
            cnc->saveXmlSConfig_thread();
            written = depthOfFile(document->FileName);
            size = QFileInfo(document->FileName).size();
        }
        document->clear();
    });
    QCOMPARE(depth, kept);
    QVERIFY(!found);
    if (kept > 0) {
        // The root element, `screen` and the nest below it.
        QCOMPARE(written, kept + 1);
        // Seven bytes an element and the indents of the first levels, not one of every level.
        QVERIFY2(size < 2 * xml.size(), qPrintable(QString::number(size)));
    }
    QCOMPARE(document->Root->Children.size(), 0);
}

void TstDeepDocument::settingsDocument()
{
    const QByteArray xml = "<zelcnc-variables version=\"1.0\">" + nested(Levels) +
                           "<value name=\"last\">3</value></zelcnc-variables>";
    auto cnc = std::make_unique<ZelCNC>();
    int depth = -1;
    int written = -1;
    int copied = -1;
    bool lastFound = false;
    const QString path = m_dir + "/deep.xml";
    onGuiSizedStack([&] {
        auto doc = std::make_unique<KXmlConfig>();
        QXmlStreamReader reader(xml);
        reader.readNextStartElement();
        cnc->parseSettings(reader, doc.get(), path, nullptr);
        depth = depthBelow(doc->Root);
        lastFound = doc->Root->find(QStringLiteral("last")) != nullptr;
        {
            const KXmlItem copy(*doc->Root);
            copied = depthBelow(const_cast<KXmlItem *>(&copy));
        }
        doc->saveXml();
        written = depthOfFile(path);
        doc.reset();
    });
    QCOMPARE(depth, Levels);
    QVERIFY(lastFound);
    QCOMPARE(copied, Levels);
    QCOMPARE(written, Levels + 1);
}

ZEL_TEST(TstDeepDocument)
#include "tst_deepdocument.moc"
