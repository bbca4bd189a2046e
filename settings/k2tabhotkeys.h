#pragma once

#include <settings/krowlist.h>
#include <settings/kscrolledpage.h>

#include <QList>
#include <QStringList>

class KSvgButton;
class KXmlItem;
class KomboBox;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QSpinBox;
class QVBoxLayout;
struct k2tabhotkey_item_t;

// K2TabHotkeys: the settings page "Hotkeys": the six keyboard jog keys ("cnc-jog-hotkeys"), the
// jog override while Ctrl or Shift is held ("cnc-ctrl-shift-jog-overspeed"), and a free list of
// keyboard bindings, one "item" per row named "cnc-hotkey-generated-NNN" from 001 in row order.
// The jog keys and the override reach the core object at accept; the bindings reach its hot-key
// table at the next profile load. Built and loaded on the first show; the undo button loads
// again; accept (only while shown) replaces every listed binding by the rows. At most 255 rows,
// so that the three-digit numbers hold. The settings window makes it. GUI thread.
class K2TabHotkeys : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int MaxRows = 255;

    explicit K2TabHotkeys(QWidget *parent = nullptr);
    ~K2TabHotkeys() override;

    void accept() override;
    // The key sequence a row stands for ("Ctrl+Shift+F5"), empty for the key "N/C".
    static QString sequenceOf(const k2tabhotkey_item_t *row);

    QList<k2tabhotkey_item_t *> rows;
    QStringList keyNames;
    // Left, Right, Up, Down, Page Up, Page Down.
    KomboBox *jogKeys[6] = {};
    QCheckBox *ctrlEnabled = nullptr;
    QCheckBox *shiftEnabled = nullptr;
    QSpinBox *ctrlSpeed = nullptr;
    QSpinBox *shiftSpeed = nullptr;
    // Null until the first init().
    KSvgButton *addButton = nullptr;
    KSvgButton *undoButton = nullptr;
    QButtonGroup *removeGroup = nullptr;
    // Null until the first show.
    QVBoxLayout *pageLayout = nullptr;

public slots:
    void init();
    // An empty row above the undo and add buttons; refused, with a message, at 255 rows.
    void addHItem();
    void removeHItem(QAbstractButton *b);
    void updateDisplay();

protected:
    void showEvent(QShowEvent *event) override;

private:
    k2tabhotkey_item_t *appendRow();

    KRowList m_rowList;
    // The binding items init() listed, compared by address only: accept finds them again in
    // the document and removes those still there.
    QList<const KXmlItem *> m_listed;
};
