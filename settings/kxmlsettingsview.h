#pragma once

#include <nc/shape_variable_t.h>
#include <screen/nwidget.h>

#include <QList>

class KXmlSettingsItem;
class QScrollArea;
class QVBoxLayout;

// KXmlSettingsView: the profile document view of the parameter editor: the "value" items the
// editor lists, shown as caption-and-value pairs, two pairs to a row, the rows in the vertical
// middle of a scroll area. Every value display opens the keypad on a press (or steps through
// the item's own list of values); an entered number is stored in the item, limited by it. After
// every edit the view lists {number, value} of each item whose "number" attribute is a whole
// decimal number and emits settingsUpdated(); for the shape library those are the shape's
// variables. Owns its entries and their widgets; the items belong to the editor's document,
// which outlives the entries. GUI thread.
class KXmlSettingsView : public NWidget
{
    Q_OBJECT

public:
    explicit KXmlSettingsView(QWidget *parent);
    ~KXmlSettingsView() override;

    // Nothing to load: the editor fills the entries.
    void init() {}
    // Writes nothing: every edit is stored in its item at once.
    void accept() override;
    // Every entry deleted with its widgets.
    void clr();
    // The widgets of every entry made anew, two pairs to a row. Writes the display attributes
    // "bgColor", "fgColor", "fontSize" and "labelFontSize" into each shown item.
    void showItems();

    // The entries, in the order the editor appended them.
    QList<KXmlSettingsItem *> items;
    // {number, value} of the numbered items after the last edit, in entry order; valid until
    // the next edit.
    QList<shape_variable_t> variables;
    QVBoxLayout *rowsLayout = nullptr;
    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;

signals:
    void settingsUpdated();

public slots:
    // A value was entered: the variable list made anew, then settingsUpdated().
    void dataChanged(QString line);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showItem(int i);
};
