#pragma once

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

class KSvgButton;
class KXmlItem;
class QCloseEvent;
class QResizeEvent;
class QSpinBox;
class QTableWidget;

// KEditXmlItem: the window in which the operator edits one item of the running screen in place,
// in screen-edit mode: its place and size in its panel's flex layer (in the panel's design
// units) in four boxes, every other attribute in a name/value table. Each change is written at
// once into the item and into its copy in the core object's screen document (the sibling), and
// applied to the widget on screen; saveXml hands the screen document to the configuration
// writer. A skinned button or a value display opens it on a right press and drags the item by
// movePosXY.
//
// One editor exists for the whole program at a time, kept in the global EditXmlPopup; closing
// the window clears that pointer and deletes the editor, and so does its destruction. The item,
// the sibling and the widget are not owned; the widget is watched, so a destroyed one is never
// touched, and an editor made with a core object lets go of its items and deletes itself when
// that core object is destroyed. GUI thread only.
class KEditXmlItem : public QWidget
{
    Q_OBJECT

public:
    KEditXmlItem(QWidget *parent, QWidget *widget, KXmlItem *item);
    ~KEditXmlItem() override;

    // Commits the edits of the item shown, then shows `item` of `widget`; `mode` says how the
    // widget is redrawn (1 a value display, 2 a button).
    void fillItem(QWidget *widget, KXmlItem *item, int mode);
    // Loads the item into the boxes and the table; nothing without an item.
    void fillItem();
    // The sibling: the first item of the screen document whose "where", "position", "width",
    // "height" and "type" read as the edited item's; null when none does.
    void findSibling();
    // Redraws `widget` by the mode and gives it the editor's place and size in its panel's flex
    // layer; nothing when either is null.
    void arrangeFlexWidget(QWidget *widget, KXmlItem *item);
    // Write one attribute to the item and to the sibling; a double is truncated to an integer.
    void setXAttribute(const QString &name, int value);
    void setXAttribute(const QString &name, double value);
    void setXAttribute(const QString &name, const QString &value);

    QWidget *widget() const { return m_widget; }
    KXmlItem *item() const { return m_item; }
    KXmlItem *sibling() const { return m_sibling; }
    int mode() const { return m_mode; }

    // The window's parts, built by the constructor and owned by it.
    KSvgButton *saveButton = nullptr;
    KSvgButton *addButton = nullptr;
    KSvgButton *wizardButton = nullptr;
    QTableWidget *table = nullptr;
    QSpinBox *xBox = nullptr;
    QSpinBox *yBox = nullptr;
    QSpinBox *widthBox = nullptr;
    QSpinBox *heightBox = nullptr;

public slots:
    // Adds the offsets to the x and y boxes (each stops at its range); the boxes' change
    // handlers do the rest.
    void movePosXY(int dx, int dy);
    // Each reads the four boxes and writes "position" (arrangePosX, arrangePosY), "width" or
    // "height", then arranges the widget. The argument is not used.
    void arrangePosY(int y);
    void arrangePosX(int x);
    void arrangeHeight(int h);
    void arrangeWidth(int w);
    // Writes each named row of the table whose value the item does not hold, and arranges the
    // widget; "position", "width" and "height" are written only by their boxes. Attributes are
    // added or replaced, never removed.
    void updateItem();
    // Commits the edits and asks the core object to save the screen document.
    void saveXml();
    // With an item loaded, appends an empty row to the table and selects it.
    void insertAttr();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void readBoxes();
    void connectEditors();
    void disconnectEditors();

    // Every item of the screen document, depth first, as it was when the editor was made.
    QVector<KXmlItem *> m_items;
    KXmlItem *m_sibling = nullptr;
    // 0 until an item or a caller sets it: nothing is redrawn.
    int m_mode = 0;
    KXmlItem *m_item = nullptr;
    QPointer<QWidget> m_widget;
    // The item's place and size in design units; -1 for x or y centres it in the main window.
    int m_x = 0;
    int m_y = 0;
    int m_width = 1;
    int m_height = 1;
};
