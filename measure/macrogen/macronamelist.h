#pragma once

#include <QString>
#include <QStringList>

// MacroNameList: the codec of the attribute "macros" of a macro wizard page's settings item,
// the names its file-name list offers. Stored, the names are upper case, each followed by ";".
// Read back, the text is upper-cased and split at ";" with empty parts dropped, and the page's
// default names that the result lacks (exact comparison) are appended in their order.
//
// Pages differ in two options: whether a name typed into the list but not entered as an entry
// is stored too (after the entries, behind one more ";", unless it occurs anywhere in the
// entries' text), and whether that search looks at the entries' text upper-cased or as the
// list holds it. Any thread.
class MacroNameList
{
public:
    enum TypedName {
        // Only the list's entries are stored.
        EntriesOnly,
        // A typed name that is not found in the entries' text is stored after them.
        TypedNameKept,
    };
    enum SearchText {
        // The typed name is looked for in the entries' text as the list holds it.
        EntriesAsListed,
        // It is looked for in the entries' text upper-cased.
        EntriesUpperCased,
    };

    explicit MacroNameList(QStringList defaults, TypedName typed = EntriesOnly,
                           SearchText search = EntriesAsListed);

    // The stored text upper-cased and split at ";", empty parts dropped.
    static QStringList split(const QString &stored);
    // split(stored) with the missing default names appended.
    QStringList names(const QString &stored) const;
    // The text to store for the list's entries and its current text.
    QString encode(const QStringList &entries, const QString &current) const;

    const QStringList &defaults() const { return m_defaults; }

private:
    QStringList m_defaults;
    TypedName m_typed;
    SearchText m_search;
};
