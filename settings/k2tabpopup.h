#pragma once

#include <settings/krowlist.h>
#include <settings/kscrolledpage.h>

#include <QList>

class KSvgButton;
class KXmlItem;
class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;
class ZelCNC;
struct K2TabPopupItem;

// K2TabPopup: the settings page "Popup Messages": the numbered popups that the machine's logic
// opens by setting G-variable 9100 + n above 0.5 and closes by setting it to 0, one row per
// "cnc-popup-message-" n profile item (n 0 to 99; only 0 to 63 can open). Each row holds the
// popup's header, message and footer lines with their sizes, its button, position, size,
// timeout and the G-variable whose value its texts may show. The rows are loaded again on every
// show and by the undo button, so edits not accepted are lost on leaving; accept (only while
// shown) replaces every popup item the page lists by the rows. Open popups keep what they were
// built with. The settings window makes it. GUI thread.
class K2TabPopup : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int LastNumber = 99;
    // The profile item of popup n: "cnc-popup-message-5".
    static QString itemName(int n);

    // The core object defaults to the running one.
    explicit K2TabPopup(QWidget *parent = nullptr, ZelCNC *core = nullptr);
    ~K2TabPopup() override;

    void accept() override;

    QList<K2TabPopupItem *> rows;
    // Null until the first init().
    KSvgButton *addButton = nullptr;
    KSvgButton *undoButton = nullptr;
    QButtonGroup *removeGroup = nullptr;
    QVBoxLayout *pageLayout = nullptr;

public slots:
    void init();
    void addHItem();
    void removeHItem(QAbstractButton *b);

protected:
    void showEvent(QShowEvent *event) override;

private:
    K2TabPopupItem *appendRow();
    // The popup items the page shows as rows, with their numbers: every item of the main
    // document whose name holds the popup prefix followed by a number 0 to 99.
    QList<QPair<KXmlItem *, int>> popupItems() const;

    ZelCNC *m_core;
    KRowList m_rowList;
};
