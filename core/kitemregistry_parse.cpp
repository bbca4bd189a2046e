/*
 * Turns profile XML into the registry's documents and item lists, and applies the values it meets
 * to the run-time settings on the way. Two streaming loops share one scheme: a start element makes
 * an item, character data is held in a single string, and the end element decides what that string
 * means for the current item. One loop builds a tree and diverts tool elements to the tools
 * document; the other fills a flat list, whose settings are then found by name through an index
 * made on demand. An include file runs through the flat loop first and is then opened again for
 * the host's screen layouts. Both loops hold the recursive document lock for the whole read.
 */
#include <core/kglobal.h>
#include <core/kitemregistry.h>
#include <core/kitemregistryhost.h>
#include <core/kmessage.h>
#include <core/numeric.h>

#include <QDebug>
#include <QFile>
#include <QMutexLocker>
#include <QSet>
#include <QXmlStreamReader>

// The file a reader reads, for the error lines: its device's name, or `fallback`.
static QString sourceOf(const QXmlStreamReader &reader, const QString &fallback = QString())
{
    // A reader built on a string has no device; the cast of null gives null, so such a reader
    // takes the fallback.
    if (const QFile *file = qobject_cast<const QFile *>(reader.device()))
        return file->fileName();
    return fallback;
}

// Elements of these kinds get their attributes and become the current item. Other elements, such
// as a message, are still appended to the tree, but bare, and leave the current item as it was.
static bool isDocumentItemKind(const QStringRef &tag)
{
    return tag == QLatin1String("value") || tag == QLatin1String("text-value") ||
           tag == QLatin1String("section") || tag == QLatin1String("item") ||
           tag == QLatin1String("gitem") || tag == QLatin1String("plc-function");
}

static bool isListItemKind(const QStringRef &tag)
{
    return tag == QLatin1String("value") || tag == QLatin1String("text-value") ||
           tag == QLatin1String("gitem") || tag == QLatin1String("item");
}

void KItemRegistry::resetInsertionPoint(KXmlConfig *doc)
{
    // After a balanced parse the insertion point is the root already; after a file that broke
    // off inside an element it is not, and items created later would land inside that element.
    KXmlItem *top = root(doc);
    // Climbs one level at a time; a null insertion point ends the loop as well.
    while (doc->Tail && doc->Tail != top)
        doc->up();
}

void KItemRegistry::parseSettings(QXmlStreamReader &reader, KXmlConfig *doc,
                                  const QString &fileName, QList<KXmlItem> *list)
{
    QMutexLocker guard(&m_lock);
    // Indexed as they are now (usually just cleared), so that each item read keeps the index.
    if (KItemNameIndex *index = indexOf(doc))
        index->sync();
    m_toolsIndex.sync();
    doc->FileName = fileName;
    // The caller has already consumed the root's start element, so the root only gives its name
    // here and the loop below does not append it as an item.
    doc->RootName = reader.name().toString();
    // A shape library document is a file from outside the profile: its items stay in it. None
    // is moved to the tools document, applied to the run-time settings, listed or bound to a
    // slot, whatever its name.
    const bool foreign = doc == m_library;
    KXmlConfig *target = doc;
    // Depth inside a tool element moved to the tools document: the element and everything
    // inside it go there, and the target returns to `doc` at its end.
    int movedDepth = 0;
    KXmlItem *current = nullptr;
    KXmlItem *last = nullptr;
    QString text;
    // The attribute names and values of the items, each kept once.
    QSet<QString> texts;

    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringRef tag = reader.name();
            const QXmlStreamAttributes attributes = reader.attributes();
            const QString name = attributes.value(NameAttr).toString();
            if (movedDepth > 0) {
                // Inside a moved element the names no longer matter: each nested start only
                // deepens the count, so a child with an ordinary name follows its tool into the
                // tools document.
                ++movedDepth;
            } else if (!foreign && doc != &m_tools && isToolName(name)) {
                target = &m_tools;
                movedDepth = 1;
                qDebug() << "MoveToTool.XML::" << name << &m_tools << doc;
                restartToolsSave(300);
            } else {
                target = doc;
            }
            // Taken before the append, so that noteAdded can relate the new item to the state the
            // index knew. The attributes are set before that call because the index works by the
            // name they carry.
            const quint64 before = target->revision();
            KXmlItem *item = target->append(tag.toString());
            last = item;
            const bool documentItem = isDocumentItemKind(tag);
            if (documentItem)
                item->setAttributes(attributes, &texts);
            noteAdded(target, item, before);
            if (documentItem) {
                item->parseAttributes();
                // Nor does a library item's change write through to a machine variable.
                if (foreign)
                    item->CncVarNumber = -1;
                // The list gets every "gitem", but an "item" only when its "action" is not empty.
                // The copy is built from the attributes alone: value, text and messages read later
                // go to the document's item, not to the copy.
                if (list && !foreign && (tag == QLatin1String("gitem") ||
                             (tag == QLatin1String("item") &&
                              !attributes.value(QStringLiteral("action")).isEmpty()))) {
                    KXmlItem copy;
                    copy.clear();
                    copy.setAttributes(attributes, &texts);
                    copy.parseAttributes();
                    list->append(copy);
                    // The slot is bound to the item in the document, not to the listed copy, under
                    // the name without its dollar sign: "$abc" connects to "abc".
                    if (name.startsWith(QLatin1Char('$')))
                        target->connectSlot(item, name.mid(1));
                }
                current = item;
            }
        } else if (reader.isCharacters()) {
            if (reader.isWhitespace()) {
                text.clear();
            } else {
                // Each run of text replaces the one before. In a value holding a message "Feed"
                // and then 120, the string is "Feed" when the message ends and 120 when the value
                // ends, so each end element finds its own content.
                text = reader.text().toString();
                if (last)
                    last->Text = text;
            }
        } else if (reader.isEndElement()) {
            const QString tag = reader.name().toString();
            // Text after a closed child (a value's number after its message) is its parent's
            // content, not the child's text.
            last = nullptr;
            // Null until the first document item starts; a message that ends before then has no
            // owner and is dropped.
            if (current) {
                if (tag == QLatin1String("value")) {
                    double value = 0;
                    // When the text is not a number, Value keeps what it already held and the
                    // operator is told.
                    if (readProfileNumber(text, value)) {
                        current->Value = value;
                    } else {
                        const QString message =
                            QStringLiteral("XML Parser: error parsing value:") + text;
                        kmessage(message, 1);
                        qDebug().noquote() << message << "file:" << sourceOf(reader, fileName)
                                           << "line:" << reader.lineNumber();
                    }
                    if (!foreign && !current->attribute(NameAttr).isEmpty()) {
                        if (current->attribute(QStringLiteral("type")) ==
                            QLatin1String("textradiobutton")) {
                            // For this type the value is a position in List, and the text at that
                            // position is what gets applied. With three entries, 1 applies the
                            // second, while 3 or -1 applies nothing.
                            const int i = iround(current->Value);
                            if (i >= 0 && i < current->List.size())
                                readCfgTextValue(current, current->List.at(i));
                        } else {
                            readCfgValue(current, current->Value);
                        }
                    }
                } else if (tag == QLatin1String("text-value")) {
                    current->TextValue = text;
                    if (!foreign)
                        readCfgTextValue(current, text);
                } else if (tag == QLatin1String("message")) {
                    // Messages and MessageLanguages run in parallel: entry i of one belongs to
                    // entry i of the other, so both must grow together. A plain message counts as
                    // "en", and "message_de" gives "de".
                    current->Messages.append(text);
                    current->MessageLanguages.append(QStringLiteral("en"));
                } else if (tag.contains(QLatin1String("message_"))) {
                    current->Messages.append(text);
                    current->MessageLanguages.append(
                        QString(tag).remove(QLatin1String("message_")));
                }
            }
            // Every start element appended one item, so every end element climbs one level, and it
            // must do so before the target changes. For a tool with one message the depth goes 1,
            // 2, 1, 0; the last climb still happens in the tools document, and only then does
            // reading return to the original one.
            target->up();
            if (movedDepth > 0 && --movedDepth == 0)
                target = doc;
        }
        // After an error the reader reports that it is at its end, so the loop stops here; the
        // items read so far stay in the documents.
        if (reader.hasError()) {
            qDebug() << "(2)Xreader: error:" << reader.error() << text
                     << "file:" << sourceOf(reader, fileName) << "line:" << reader.lineNumber();
        }
    }
    // Both documents need this: input that breaks off inside a moved tool leaves the tools
    // document's insertion point inside that tool.
    resetInsertionPoint(doc);
    resetInsertionPoint(&m_tools);
}

void KItemRegistry::parseConfig(QXmlStreamReader &reader, QList<KXmlItem> *list, bool included)
{
    QMutexLocker guard(&m_lock);
    if (!list) {
        qDebug() << "KItemRegistry::parseConfig: no list given," << __FILE__ << __LINE__;
        return;
    }
    // Takes whatever ends while no list item is open, so that the current pointer is never null
    // and stray messages do not reach a listed item.
    KXmlItem templateItem;
    KXmlItem *current = &templateItem;
    QString text;
    QSet<QString> texts;

    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (isListItemKind(reader.name())) {
                list->append(templateItem);
                // This points into the list, so it is set anew right after each append and not
                // used across one.
                current = &list->last();
                current->clear();
                current->setAttributes(reader.attributes(), &texts);
                current->parseAttributes();
                if (included)
                    current->setAttribute(QStringLiteral("included123"), QStringLiteral("yes"));
                const QString name = current->attribute(NameAttr);
                if (name.startsWith(QLatin1Char('$')))
                    m_variables.connectSlot(current, name.mid(1));
            }
        } else if (reader.isCharacters()) {
            if (reader.isWhitespace())
                text.clear();
            else
                text = reader.text().toString();
        } else if (reader.isEndElement()) {
            const QString tag = reader.name().toString();
            static const QString confirmPrefixes[] = {QStringLiteral("confirm-message_"),
                                                      QStringLiteral("message-confirm_")};
            // The item keeps what its file gives, for the settings readers (configSetting).
            if (tag == QLatin1String("value")) {
                // The tag is set at the end element and only for the two setting kinds.
                // configSetting selects by it, so "gitem" and "item" entries are not found there.
                current->Tag = tag;
                double value = 0;
                // Text that is not a number changes neither the item nor the run-time settings.
                if (readProfileNumber(text, value)) {
                    current->Value = value;
                    readCfgValue(current, value);
                }
            } else if (tag == QLatin1String("text-value")) {
                current->Tag = tag;
                current->TextValue = text;
                readCfgTextValue(current, text);
            } else if (tag == QLatin1String("message")) {
                current->Messages.append(text);
                current->MessageLanguages.append(QStringLiteral("en"));
            } else if (tag == QLatin1String("confirm-message") ||
                       tag == QLatin1String("message-confirm")) {
                current->ConfirmMessages.append(text);
                current->ConfirmLanguages.append(QStringLiteral("en"));
            } else if (tag.startsWith(confirmPrefixes[0]) || tag.startsWith(confirmPrefixes[1])) {
                // Both spellings give the same language: "confirm-message_de" and
                // "message-confirm_de" each add "de".
                const QString &prefix =
                    tag.startsWith(confirmPrefixes[0]) ? confirmPrefixes[0] : confirmPrefixes[1];
                current->ConfirmMessages.append(text);
                current->ConfirmLanguages.append(QString(tag).remove(prefix));
            } else if (tag.startsWith(QLatin1String("message_"))) {
                current->Messages.append(text);
                current->MessageLanguages.append(QString(tag).remove(QLatin1String("message_")));
            }
            // Once a "gitem" or "item" closes, later messages no longer reach it. An include
            // element is only noted in includeList; its file is not opened here.
            if (tag == QLatin1String("gitem") || tag == QLatin1String("item"))
                current = &templateItem;
            else if (tag == QLatin1String("include"))
                includeList.append(text);
        }
        if (reader.hasError()) {
            qDebug() << "(1)Xreader: error:" << reader.error() << reader.text()
                     << "file:" << sourceOf(reader) << "line:" << reader.lineNumber();
            qDebug() << "(1*)Xreader: error:" << reader.isStartElement() << reader.isEndElement()
                     << reader.name();
        }
    }
}

void KItemRegistry::includeXml(const QString &name)
{
    QMutexLocker guard(&m_lock);
    // The profile's own file wins; when it does not exist, the same path is looked up among the Qt
    // resources. The included set holds the resulting path, not the bare name.
    QString path = kglobal.profileFolder(kglobal.currentProfile) + QLatin1Char('/') + name;
    if (!QFile::exists(path))
        path.prepend(QLatin1String(":/"));
    // Include files may name each other or themselves; each is read once per load.
    if (m_includedFiles.contains(path)) {
        qDebug() << "ZelCNC:include file already included:" << name;
        return;
    }
    // Recorded before the file is read, so a file that leads back to itself during the read
    // returns at once. A file that cannot be opened counts as included too.
    m_includedFiles.insert(path);

    // The first pass runs its reader to the end, so the second needs a fresh file and reader. The
    // order puts the file's items in configItems before the host reads its layouts.
    for (int pass = 0; pass < 2; ++pass) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qDebug() << "ZelCNC:Error include file:" << name;
        QXmlStreamReader reader(&file);
        if (!reader.readNextStartElement()) {
            qDebug() << "xml Error=" << reader.error() << reader.errorString() << "file:" << path
                     << "line:" << reader.lineNumber();
            continue;
        }
        if (pass == 0)
            parseConfig(reader, &configItems, true);
        else if (m_host)
            m_host->parseScreenLayout(reader, true); // whether it held a screen section: no matter
    }
}

bool KItemRegistry::validateXml(const QString &text, QStringList &errors)
{
    qDebug() << "ZelCNC:validateXML()";
    QXmlStreamReader reader(text);
    // Empty text fails here, as it has no root element.
    if (!reader.readNextStartElement()) {
        errors << QStringLiteral("(2)Error=") << reader.errorString() << reader.text().toString();
        return false;
    }
    // The whole text has to be read, since a mismatched tag may come only near the end. The first
    // error stops the check and adds three strings: a label, the reader's error and the text at
    // that point.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            errors << QStringLiteral("(1)Error:") << reader.errorString()
                   << reader.text().toString();
            return false;
        }
    }
    return true;
}

KXmlItem *KItemRegistry::configSetting(const QString &name)
{
    QMutexLocker guard(&m_lock);
    if (name.isEmpty())
        return nullptr;
    // The size reveals appended items, and the address of the first item can reveal a list
    // replaced by one of equal size. The stored size starts at -1, so the first call makes the
    // index even for an empty list.
    const KXmlItem *first = configItems.isEmpty() ? nullptr : &configItems.first();
    if (m_configSettingsSize != configItems.size() || m_configSettingsFirst != first) {
        m_configSettings.clear();
        const QString nameAttribute = QStringLiteral("name");
        for (int i = 0; i < configItems.size(); ++i) {
            const KXmlItem &item = configItems.at(i);
            if (item.Tag != QLatin1String("value") && item.Tag != QLatin1String("text-value"))
                continue;
            const QString itemName = item.attribute(nameAttribute);
            // The first item of a name wins: with the same name at positions 3 and 8, the index
            // keeps 3.
            if (!itemName.isEmpty() && !m_configSettings.contains(itemName))
                m_configSettings.insert(itemName, i);
        }
        m_configSettingsSize = configItems.size();
        m_configSettingsFirst = first;
    }
    const int at = m_configSettings.value(name, -1);
    if (at < 0 || at >= configItems.size())
        return nullptr;
    // The caller gets a pointer into configItems itself, so it must not be kept across a change of
    // the list.
    KXmlItem &item = configItems[at];
    // An item renamed in place since the index was made is not taken for another.
    return item.attribute(QStringLiteral("name")) == name ? &item : nullptr;
}
