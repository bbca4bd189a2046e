#pragma once

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <support/testfiles.h>

#include <QDir>
#include <QMutex>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <memory>
#include <type_traits>

// A core object that records the text items handed to its settings reader and, while
// `recordActions` is set, records the numbered actions ("number parameter shift") in place of
// running them.
class SettingsPageCore : public ZelCNC
{
public:
    ~SettingsPageCore() override { stopHelperThreads(); }
    void readCfgTextValue(KXmlItem *item, const QString &text) override
    {
        handed << item->attribute(QStringLiteral("name")) + QLatin1Char('=') + text;
        ZelCNC::readCfgTextValue(item, text);
    }
    void applyNAction(int number, bool released, const QString *parameter, bool option) override
    {
        if (!recordActions) {
            ZelCNC::applyNAction(number, released, parameter, option);
            return;
        }
        Q_UNUSED(released);
        actions << QStringLiteral("%1 %2 %3")
                       .arg(number)
                       .arg(parameter ? *parameter : QStringLiteral("-"))
                       .arg(option ? "shift" : "-");
    }
    QStringList handed;
    bool recordActions = false;
    QStringList actions;
};

// The settings core that records the documents its writer thread is asked to write, and
// writes none of them.
class WriteRecordingCore : public SettingsPageCore
{
public:
    void saveXmlXConfig_thread(bool reserve) override
    {
        record(reserve ? QStringLiteral("X reserve") : QStringLiteral("X"));
    }
    void saveXmlFConfig_thread() override { record(QStringLiteral("F")); }
    void saveXmlSConfig_thread() override { record(QStringLiteral("S")); }
    QStringList writes() const
    {
        QMutexLocker lock(&m_mutex);
        return m_writes;
    }

private:
    void record(const QString &document)
    {
        QMutexLocker lock(&m_mutex);
        m_writes << document;
    }

    mutable QMutex m_mutex;
    QStringList m_writes;
};
// The profile folder's variables file, holding `items` (XML elements).
inline void writeSettingsProfile(const QTemporaryDir &folder, const QByteArray &items)
{
    writeTestFile(folder.filePath(QStringLiteral("cnc-variables.xml")),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                  "version=\"1.0\">\n" +
                      items + "\n</zelcnc-variables>\n");
}

// Where a rig's HOME and working directory are: those of the test (which may have set its own)
// or temporary folders of the rig, so nothing the page or the core object writes or reads
// there is the user's.
enum class RigHome { Inherited, Temporary };

// The profile's other documents a rig may hold: the tools document ("cnc-tools.xml") and the
// PLC configuration document ("plc/hard/plc.xml"), each the whole file; empty ones are not
// written, so the core object reads none.
struct RigDocuments {
    QByteArray tools;
    QByteArray plc;
};

// A profile folder of its own whose variables file holds `items` (XML elements), and a core
// object of type `Core` that has loaded it (a `SettingsPageCore`, or any core object such as
// the recording core of support/devicerig.h). reload() saves the main document and loads it
// into a new core.
template <class Core>
struct SettingsPageRigOf {
    explicit SettingsPageRigOf(const QByteArray &items = QByteArray(),
                               RigHome where = RigHome::Inherited,
                               const RigDocuments &documents = RigDocuments())
    {
        if (where == RigHome::Temporary)
            scopedDirs = std::make_unique<ScopedHomeAndWorkingDir>(home.path(), workingDir.path());
        writeSettingsProfile(folder, items);
        if (!documents.tools.isEmpty())
            writeTestFile(folder.filePath(QStringLiteral("cnc-tools.xml")), documents.tools);
        if (!documents.plc.isEmpty()) {
            QDir(folder.path()).mkpath(QStringLiteral("plc/hard"));
            writeTestFile(folder.filePath(QStringLiteral("plc/hard/plc.xml")), documents.plc);
        }
        withTools = !documents.tools.isEmpty();
        withPlc = !documents.plc.isEmpty();
        load();
    }
    void load()
    {
        core.reset();
        core = std::make_unique<Core>();
        core->loadXmlVariables(folder.path());
        if (withTools)
            core->loadXmlTools(folder.path());
        if (withPlc)
            core->loadXmlPLC(folder.path());
        if constexpr (std::is_base_of_v<SettingsPageCore, Core>)
            core->handed.clear();
    }
    void reload()
    {
        core->saveXmlXConfig_thread(false);
        load();
    }
    QString attribute(const QString &item, const QString &name) const
    {
        KXmlItem *found = core->getItem(item);
        return found ? found->attribute(name) : QStringLiteral("<no item>");
    }
    double value(const QString &item) const
    {
        KXmlItem *found = core->getItem(item);
        return found ? found->Value : -12345;
    }

    QTemporaryDir home;
    QTemporaryDir workingDir;
    std::unique_ptr<ScopedHomeAndWorkingDir> scopedDirs;
    bool withTools = false;
    bool withPlc = false;
    QTemporaryDir folder;
    std::unique_ptr<Core> core;
};

using SettingsPageRig = SettingsPageRigOf<SettingsPageCore>;

// The rig with a page of type `Page` shown in a parent of its own, both of `size`; a reload
// destroys the page, saves and loads the profile into a new core, and shows a new page.
template <class Page, class Core>
struct ShownPageRigOf : SettingsPageRigOf<Core> {
    explicit ShownPageRigOf(const QByteArray &items = QByteArray(),
                            const RigDocuments &documents = RigDocuments(),
                            const QSize &pageSize = QSize(1000, 800))
        : SettingsPageRigOf<Core>(items, RigHome::Temporary, documents), size(pageSize)
    {
    }
    Page *show()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(size);
        page = new Page(parent.get());
        page->resize(size);
        parent->show();
        return page;
    }
    void reloadAndShow()
    {
        parent.reset();
        this->reload();
        show();
    }
    QSize size;
    std::unique_ptr<QWidget> parent;
    Page *page = nullptr;
};
