#pragma once

#include <settings/krowlist.h>
#include <settings/kscrolledpage.h>

#include <QList>
#include <QStringList>

class KSvgButton;
class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;
class ZelCNC;
struct k2tabconnection_item_t;

// KTabConnection: the settings page "Connections": the soft-wired connections of the machine,
// one row per "cnc-connection-item-" profile item (source kind and number or name, destination
// kind and number or name, K0 and K). Built and loaded on the first show; the undo button loads
// again; accept (only while shown) replaces every connection item by the rows, numbered from
// 001 in row order, and rebuilds the core object's connections from them, so they act at once.
// Nothing typed is checked: a text the connection cannot use gives a connection that does
// nothing. The settings window makes it. GUI thread.
class KTabConnection : public KScrolledPage
{
    Q_OBJECT

public:
    // The twelve entries of both kind lists, and the prefix each writes before its parameter
    // ("adc:"; none for "Not Defined").
    static QStringList kindEntries();
    static QStringList kindPrefixes();
    // The profile item of row j (1-based): "cnc-connection-item-001".
    static QString itemName(int j);

    // The core object defaults to the running one.
    explicit KTabConnection(QWidget *parent = nullptr, ZelCNC *core = nullptr);
    ~KTabConnection() override;

    void accept() override;

    QList<k2tabconnection_item_t *> rows;
    QStringList kindNames;
    // Null until the first init().
    KSvgButton *addButton = nullptr;
    KSvgButton *undoButton = nullptr;
    QButtonGroup *removeGroup = nullptr;
    // Null until the first show.
    QVBoxLayout *pageLayout = nullptr;

public slots:
    void init();
    void addHItem();
    void removeHItem(QAbstractButton *b);

protected:
    void showEvent(QShowEvent *event) override;

private:
    k2tabconnection_item_t *appendRow();
    // Every item of the main document whose name begins with the connection prefix.
    QList<KXmlItem *> connectionItems() const;

    ZelCNC *m_core;
    KRowList m_rowList;
};
