#pragma once

#include <screen/zelitemswidget.h>

#include <QStringList>

class KSvgButton;
class KXmlItem;
class QHideEvent;
class QListWidget;
class QResizeEvent;
class QShowEvent;
class QTimerEvent;

// KMaterialListView: the laser material list of a "listmaterial" item: a list of the laser
// mode files' names (ZelCNC::jsonListLoad) and a button that loads the chosen one, then hides
// the panel. The item places both: "list" is "x;y;width;height", "button"
// "x;y;width;height;skin" (empty parts dropped; another number of parts, or a place that is no
// decimal integer, gives no list or no button); "hidden" "1" hides the panel when it is made.
// The list and the button are made once, at the first show or resize; the entries are read
// again on every show. While shown a 1000 ms timer runs, with nothing to do yet. Its show and
// hide handlers replace the panel base's. GUI thread.
class KMaterialListView : public ZelItemsWidget
{
    Q_OBJECT

public:
    static constexpr int TimerPeriodMs = 1000;

    KMaterialListView(QWidget *parent, KXmlItem *item);
    ~KMaterialListView() override;

    // The first time, makes the list and the button the item places; every time, reads the
    // mode files' paths and names and fills the list with the names.
    void loadMaterials();

    // The place x, y, width, height of `text` split on ";" without empty parts, which must
    // number `parts` with the first four decimal integers; false otherwise, `place` untouched.
    static bool parsePlace(const QString &text, int parts, int place[4]);

    bool isBuilt() const { return m_built; }
    // The running timer's id, 0 while hidden.
    int timerId() const { return m_timer; }
    QListWidget *list() const { return m_list; }
    KSvgButton *button() const { return m_button; }
    const QStringList &paths() const { return m_paths; }
    const QStringList &names() const { return m_names; }

public slots:
    // With a current row r: names[r] into string variable 7681, then, in the die-board layout,
    // the laser cut chart file of that material loaded, otherwise mode file paths[r] loaded into
    // the edited mode. Always hides the panel.
    void loadMaterialData();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    KXmlItem *m_item = nullptr;
    bool m_built = false;
    int m_timer = 0;
    QListWidget *m_list = nullptr;
    KSvgButton *m_button = nullptr;
    QStringList m_paths;
    QStringList m_names;
};
