#pragma once

#include <core/kitemnameindex.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>

#include <QHash>
#include <QList>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <atomic>

class KItemRegistryHost;
class QXmlStreamReader;

// KItemRegistry: the profile of the core object in memory and the operations by which every
// subsystem finds and changes its items. It owns the documents (variables, tools, PLC
// configuration, read-only variables, custom screen, position) and the item lists filled by
// the profile parsers, and holds the shape library document of its caller. The changing
// operations mark the document they touched (the variables-changed flag, or the tools save
// timer), push PLC values after a short delay (the PLC push timer) and report through the
// host. The core object ZelCNC owns one and connects the two timers to its save and push slots.
//
// Items are handed out as plain pointers into a document: valid until the item is removed or
// its document cleared. The GUI thread uses it, and the configuration writer thread refreshes
// non-tool items of the variables document through it (which starts no timer): every lookup,
// change and parse takes the document lock, and the writer holds it while it refreshes a
// document and copies it for writing. A caller that walks a document itself takes it too, and
// so does one that changes an item through its pointer (its attributes, texts or value).
//
// The lookups by name in the variables, tools and read-only documents and by "pname" in the PLC
// configuration go through an index of each document (KItemNameIndex), so they cost the same
// whatever the size of the profile; like the walk of the tree they replace, they find the first
// item of a name in document order. The registry's own changes keep the indexes; any other
// change of a document (its items cleared, read again, removed or renamed by others) makes the
// next lookup index it again.
class KItemRegistry
{
public:
    // `host` may be null: nothing is then reported or applied.
    explicit KItemRegistry(KItemRegistryHost *host = nullptr);
    // The displays bound to the items of the list and the documents forget them.
    ~KItemRegistry();
    KItemRegistry(const KItemRegistry &) = delete;
    KItemRegistry &operator=(const KItemRegistry &) = delete;

    // Tool names ("tool-", "cnc-tool") live in the tools document, every other name in the
    // variables document.
    static bool isToolName(const QString &name);

    // Guards the documents and the item lists. Recursive: the operations call each other.
    // Taken after the configuration writer's pass lock, never before it.
    QRecursiveMutex *documentLock() { return &m_lock; }

    KXmlConfig *variablesDocument() { return &m_variables; }
    KXmlConfig *toolsDocument() { return &m_tools; }
    KXmlConfig *plcDocument() { return &m_plc; }
    KXmlConfig *readOnlyDocument() { return &m_readOnly; }
    KXmlConfig *screenDocument() { return &m_screen; }
    KXmlConfig *positionDocument() { return &m_position; }
    // The shape library document last loaded, owned by the caller of the load; null until then.
    KXmlConfig *libraryDocument() const { return m_library; }
    void setLibraryDocument(KXmlConfig *doc) { m_library = doc; }

    // Set when a non-tool item changes; the variables save reads and clears it.
    bool variablesChanged() const { return m_variablesChanged.load(); }
    void setVariablesChanged(bool changed) { m_variablesChanged.store(changed); }
    // Restarted with 100 ms by every tool change (300 ms by the parser), so a burst of changes
    // gives one write of the tools document. Repeating; its slot stops it.
    QTimer *toolsSaveTimer() { return &m_toolsSaveTimer; }
    // Restarted with 50 ms by every PLC change, so a burst gives one push. Repeating; its slot
    // stops it.
    QTimer *plcPushTimer() { return &m_plcPushTimer; }

    // Lookups.
    KXmlItem *getItem(const QString &name);
    KXmlItem *getScreenItem(const QString &name);
    KXmlItem *getPItem(const QString &pname);
    KXmlItem *getPFunc(const QString &name);
    double getPItemValue(const QString &pname);
    double getItemValue(const QString &name, bool &ok);
    double getItemValue(const QString &name);

    // Creation.
    KXmlItem *addItem(const QString &name, double value);
    KXmlItem *addItem(const QString &name, int value);
    KXmlItem *addItem(const QString &name, const QString &text);
    KXmlItem *addItem(const QString &name, const QString &text, const QString &tag);
    void appendItem(const QString &name, const QString &text);
    KXmlItem *addPItem(const QString &pname, double value);

    // Changes.
    bool setItem(const QString &name, const QString &text);
    KXmlItem *setItem(const QString &name, double value);
    void setItem(KXmlItem *item, double value);
    bool set123Item(const QString &name, double value);
    KXmlItem *setPItem(const QString &pname, double value);
    void setPItem(KXmlItem *item, double value);
    void toggleItem(KXmlItem *item);
    double changeItem(const QString &name, double steps);
    void changeItem(KXmlItem *item, double steps);
    void updateItem(const QString &name, const QString &text);
    bool updateItem(const QString &name, double &value, bool display);
    void removeItem(const QString &name);

    // Profile parsers (kitemregistry_parse.cpp). Both expect the reader on the root element
    // and read to the end of the stream.
    // Reads a file into a document; tool elements go to the tools document, and named items
    // apply to the run-time settings. Into the library document (set before the read) the items
    // are read as they stand, nothing moved or applied.
    void parseSettings(QXmlStreamReader &reader, KXmlConfig *doc, const QString &fileName,
                       QList<KXmlItem> *list);
    // Reads a file into a flat list, one item per "value", "text-value", "gitem" or "item".
    void parseConfig(QXmlStreamReader &reader, QList<KXmlItem> *list, bool included);
    // Reads one include file of the current profile into configItems and the screen layouts.
    // A file already included since the last forgetIncludedFiles is skipped.
    void includeXml(const QString &name);
    // A new load of the profile may include every file again.
    void forgetIncludedFiles() { m_includedFiles.clear(); }
    // True when `text` is well-formed XML; else the error texts are appended to `errors`.
    static bool validateXml(const QString &text, QStringList &errors);

    // The first "value" or "text-value" item named `name` of configItems (the machine
    // builder's files: "cnc-config.xml", "cnc-screen.xml", the include files), holding the
    // value or text its file gives; null when none. Found through an index of the list, made
    // again whenever the list has changed.
    KXmlItem *configSetting(const QString &name);

    // Item lists, appended to by the parsers and never emptied by them.
    QList<KXmlItem> configItems;
    QList<KXmlItem> plcMessageItems;
    QStringList includeList;
    QStringList pendingWorkCoordinates;

private:
    // The attribute that names an item ("name").
    static const QString NameAttr;

    KXmlConfig *homeDocument(const QString &name);
    // The index of `doc` (null for the screen, position and foreign documents).
    KItemNameIndex *indexOf(KXmlConfig *doc);
    // The first item of the document whose attribute `attr` is `value`; an empty value finds
    // nothing (it would match the root or any element without the attribute).
    KXmlItem *lookup(KXmlConfig *doc, const QString &attr, const QString &value);
    // Tells the index of `doc` (if any) that `item` was appended to it since `before`.
    void noteAdded(KXmlConfig *doc, KXmlItem *item, quint64 before);
    static KXmlItem *root(KXmlConfig *doc);
    // A new element `tag` named `name` at the insertion point of the name's home document.
    KXmlItem *create(const QString &name, const QString &tag);
    // A new element of the text form at the name's home document, or the found item.
    KXmlItem *textItem(const QString &name, bool &created);
    void announce(KXmlItem *item);
    void announcePlc(KXmlItem *item);
    void show(KXmlItem *item);
    void apply(KXmlItem *item);
    void mark(const QString &name);
    void restartToolsSave(int ms = 100);
    void pushPlc();
    bool readCfgValue(KXmlItem *item, double value);
    void readCfgTextValue(KXmlItem *item, const QString &text);
    static void resetInsertionPoint(KXmlConfig *doc);

    QRecursiveMutex m_lock;
    KItemRegistryHost *m_host;
    KXmlConfig m_variables;
    KXmlConfig m_tools;
    KXmlConfig m_plc;
    KXmlConfig m_readOnly;
    KXmlConfig m_screen;
    KXmlConfig m_position;
    KXmlConfig *m_library = nullptr;
    std::atomic<bool> m_variablesChanged{false};
    QTimer m_toolsSaveTimer;
    QTimer m_plcPushTimer;
    QSet<QString> m_includedFiles;
    // configSetting's index: name to position in configItems, for the list as it was when
    // made (its size and first item).
    QHash<QString, int> m_configSettings;
    int m_configSettingsSize = -1;
    const KXmlItem *m_configSettingsFirst = nullptr;
    KItemNameIndex m_variablesIndex{&m_variables, QStringLiteral("name")};
    KItemNameIndex m_toolsIndex{&m_tools, QStringLiteral("name")};
    KItemNameIndex m_readOnlyIndex{&m_readOnly, QStringLiteral("name")};
    KItemNameIndex m_plcIndex{&m_plc, QStringLiteral("pname")};
};
