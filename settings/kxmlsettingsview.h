#pragma once

#include <QList>
#include <QTableWidget>

class KXmlConfig;
class KXmlItem;

// KXmlSettingsView: the item view of the parameter editor: one row per "value" item of a
// configuration document, in document order, its caption (the item's message, else its name)
// and its value, the value editable. A typed number is clamped by the item's limits and stored
// in the item at once (under the registry's document lock, which the configuration writer
// copies under); a text that is no number puts the item's value back. Knows the document's
// items only until the next fill; the owner keeps the document alive. GUI thread.
class KXmlSettingsView : public QTableWidget
{
    Q_OBJECT

public:
    explicit KXmlSettingsView(QWidget *parent);

    // The rows made anew from `document` (none for null).
    void fill(KXmlConfig *document);
    // The items shown, row by row.
    const QList<KXmlItem *> &items() const { return m_items; }

signals:
    // A shown item took a new value through its row.
    void itemValueChanged(KXmlItem *item);

private:
    void cellEdited(QTableWidgetItem *cell);

    QList<KXmlItem *> m_items;
    bool m_filling = false;
};
