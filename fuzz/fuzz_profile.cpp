// Fuzz target: a profile document through the item registry. The input is read as the
// variables document ("$" names link mirrors, tool elements move to the tools document), then
// once more as an include file's flat list (its "$" names link into the variables document);
// the operations named in the input change, toggle, step and remove items and read the input as
// a further include; both documents are saved into a fresh profile folder and read back, and
// the read-back must be well-formed and hold the top-level items the save wrote.
//
// The operations stand in a processing instruction anywhere in the input, which the profile
// parsers pass over, so that a seed stays a profile document the loader reads:
//
//     <?ops r0 t1 v2=7.5?>
//
// Each word is a letter, an item number and, for some, "=" and a number. The item number picks
// from the items of the variables document (depth first), then those of the tools document,
// then the flat list, counted afresh before each word and taken modulo their count.
//
//     v  setItem(item, x)          value change; passes on to the item's mirror
//     t  toggleItem(item)
//     c  changeItem(item, x)       x steps
//     s  setItem(name, x)          by the item's name
//     u  updateItem(name, x)       the value display's change
//     r  removeItem(name)          the item's name, with its subtree
//     i  parseConfig(input)        the input read as a further include file (four at most)
#include "fuzzsupport.h"

#include <core/kglobal.h>
#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <support/fakecorebase.h>

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QList>
#include <QPair>
#include <QSet>
#include <QTemporaryDir>
#include <QVector>
#include <QXmlStreamReader>

static constexpr int MaxOperations = 64;
// Each include reading appends the input's items to the flat list once more.
static constexpr int MaxIncludes = 4;

static const QString NameAttr = QStringLiteral("name");

struct Operation {
    char letter;
    int item;
    double value;
};

// The words of the input's "ops" processing instructions.
static QVector<Operation> operationsOf(const QByteArray &input)
{
    QVector<Operation> out;
    int from = 0;
    for (;;) {
        const int start = input.indexOf("<?ops", from);
        if (start < 0)
            break;
        const int end = input.indexOf("?>", start + 5);
        const QByteArray text = input.mid(start + 5, end < 0 ? -1 : end - start - 5);
        for (const QByteArray &word : text.simplified().split(' ')) {
            if (word.isEmpty() || out.size() >= MaxOperations)
                continue;
            Operation op{word.at(0), 0, 0.0};
            int i = 1;
            while (i < word.size() && word.at(i) >= '0' && word.at(i) <= '9' && op.item < 100000)
                op.item = op.item * 10 + (word.at(i++) - '0');
            const int equals = word.indexOf('=', i);
            if (equals >= 0)
                op.value = word.mid(equals + 1).toDouble();
            out.append(op);
        }
        if (end < 0)
            break;
        from = end + 2;
    }
    return out;
}

static void parseSettings(KItemRegistry &registry, KXmlConfig *doc, const QByteArray &bytes,
                          const QString &fileName, QList<KXmlItem> *list)
{
    QXmlStreamReader reader(bytes);
    if (reader.readNextStartElement())
        registry.parseSettings(reader, doc, fileName, list);
}

static void parseInclude(KItemRegistry &registry, const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    if (reader.readNextStartElement())
        registry.parseConfig(reader, &registry.configItems, true);
}

static QVector<KXmlItem *> itemsOf(KItemRegistry &registry)
{
    QVector<KXmlItem *> items;
    registry.variablesDocument()->Root->buildList(&items);
    registry.toolsDocument()->Root->buildList(&items);
    for (KXmlItem &item : registry.configItems)
        items.append(&item);
    return items;
}

static void run(KItemRegistry &registry, const Operation &op, const QByteArray &input,
                int &includes)
{
    if (op.letter == 'i') {
        if (++includes <= MaxIncludes)
            parseInclude(registry, input);
        return;
    }
    const QVector<KXmlItem *> items = itemsOf(registry);
    if (items.isEmpty())
        return;
    KXmlItem *item = items.at(op.item % items.size());
    const QString name = item->attribute(NameAttr);
    double value = op.value;
    // With ZEL_FUZZ_LOG=1 the log shows what each word picked, for writing reproducers.
    qDebug().noquote() << "ops:" << QLatin1Char(op.letter) << op.item << "<" + item->Tag + ">"
                       << name << value;
    switch (op.letter) {
    case 'v':
        registry.setItem(item, value);
        break;
    case 't':
        registry.toggleItem(item);
        break;
    case 'c':
        registry.changeItem(item, value);
        break;
    case 's':
        registry.setItem(name, value);
        break;
    case 'u':
        registry.updateItem(name, value, true);
        break;
    case 'r':
        registry.removeItem(name);
        break;
    default:
        break;
    }
}

// The top-level items a save writes: included items and repeated element and name pairs are
// left out.
static QVector<QPair<QString, QString>> writtenItems(const KXmlConfig *doc)
{
    QVector<QPair<QString, QString>> out;
    QSet<QPair<QString, QString>> seen;
    for (const KXmlItem *child : doc->Root->Children) {
        if (child->attribute(QStringLiteral("included123")) == QLatin1String("yes"))
            continue;
        const QPair<QString, QString> key(child->Tag, child->attribute(NameAttr));
        if (!key.second.isEmpty() && seen.contains(key))
            continue;
        seen.insert(key);
        out.append(key);
    }
    return out;
}

static QVector<QPair<QString, QString>> topLevelItems(const KXmlConfig *doc)
{
    QVector<QPair<QString, QString>> out;
    for (const KXmlItem *child : doc->Root->Children)
        out.append({child->Tag, child->attribute(NameAttr)});
    return out;
}

// Reads a saved document back as the loader does; it must be well-formed and hold what the
// save wrote.
static void readBack(const KXmlConfig *saved, KXmlConfig *doc, KItemRegistry &registry)
{
    QFile file(saved->FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        zelFuzzFail("saved document missing", saved->FileName);
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement())
        zelFuzzFail("saved document has no root element", reader.errorString());
    registry.parseSettings(reader, doc, saved->FileName, nullptr);
    if (reader.hasError())
        zelFuzzFail("saved document does not read back", reader.errorString());
    if (doc->RootName != saved->RootName)
        zelFuzzFail("saved document has another root element", doc->RootName);
    if (topLevelItems(doc) != writtenItems(saved))
        zelFuzzFail("saved document reads back with other items", saved->FileName);
}

ZEL_FUZZ_TARGET(profile)(const uint8_t *data, size_t size)
{
    // Profile documents are a few hundred KiB at most; the parsers are linear, so small inputs
    // find the same paths faster.
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray input = zelFuzzBytes(data, size);

    QTemporaryDir folder(zelFuzzFolder() + QStringLiteral("/profiles-XXXXXX"));
    if (!folder.isValid())
        zelFuzzFail("no profiles folder", folder.errorString());
    kglobal.profilesRoot = folder.path();
    kglobal.currentProfile = QStringLiteral("fuzz");
    const QString profile = kglobal.profileFolder(kglobal.currentProfile);
    const QString variablesFile = profile + QStringLiteral("/cnc-variables.xml");

    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    KItemRegistry registry;
    KXmlConfig *variables = registry.variablesDocument();
    KXmlConfig *tools = registry.toolsDocument();
    parseSettings(registry, variables, input, variablesFile, &registry.configItems);
    parseInclude(registry, input);
    int includes = 0;
    for (const Operation &op : operationsOf(input))
        run(registry, op, input, includes);

    // A document without a root element keeps its default name, relative to the working
    // directory.
    variables->FileName = variablesFile;
    tools->FileName = profile + QStringLiteral("/cnc-tools.xml");
    variables->saveXml();
    tools->saveXml();

    KItemRegistry again;
    readBack(variables, again.variablesDocument(), again);
    readBack(tools, again.toolsDocument(), again);
    return 0;
}
