#pragma once

#include <settings/krowlist.h>
#include <settings/kscrolledpage.h>

#include <QList>

class KSvgButton;
class KXmlItem;
class QAbstractButton;
class QButtonGroup;
class QSpinBox;
class QVBoxLayout;
struct k2tabhardkey_item_t;

// K2TabHardkeys: the settings page "Hardkeys": board inputs bound to actions, one "item" per
// row named "cnc-hardkey-generated-NNN" from 001 in row order, and the press filter
// ("cnc-hardkey-cfg"). The filter reaches the core object at accept; the bindings reach its
// hard-key list at the next profile load. Built and loaded on the first show; the undo button
// loads again; accept (only while shown) replaces every listed binding by the rows. At most
// 255 rows. The settings window makes it. GUI thread.
class K2TabHardkeys : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int MaxRows = 255;

    explicit K2TabHardkeys(QWidget *parent = nullptr);
    ~K2TabHardkeys() override;

    void accept() override;

    QList<k2tabhardkey_item_t *> rows;
    QSpinBox *pressFilter = nullptr;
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
    k2tabhardkey_item_t *appendRow();

    KRowList m_rowList;
    // The binding items init() listed, compared by address only.
    QList<const KXmlItem *> m_listed;
};
