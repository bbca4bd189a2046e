#pragma once

#include <screen/kframewidget.h>

#include <QColor>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class KLabel;
class KProgressBar;
class KSvgDisplay;
class KToolManager;
class KToolPot;
class KXmlItem;
class SLabel;

// Tool1View: the tool card of the operator screens, one pot of the tool changer and the tool in
// it, each element placed and sized by an attribute of the card's screen item. A fixed card
// shows the pot its "pot" attribute names and selects that pot for the whole program when
// clicked; a following card ("pot" = "selected") shows the pot selected last and is where the
// operator edits it. The screen engine makes the card for items of type "tool1view" and owns it
// through its parent; the card owns its children and the items of its editors, and reads the
// pots of the core object's KToolManager. Pots are looked up by number at each use, never kept:
// the tool changer reader deletes and rebuilds them whenever it runs. The children are built on
// the first show; a 250 ms timer refreshes them while the card is shown, rewriting a child only
// when its value changed. GUI thread.
class Tool1View : public KFrameWidget
{
    Q_OBJECT

public:
    Tool1View(QWidget *parent, KXmlItem *item);
    ~Tool1View() override;

    // The pot number (1-based) the last click on a fixed card selected; 0 before any.
    static int PotSelected;

    // A new item (owned by the caller) that makes a KLabel a click-to-edit value.
    static KXmlItem *getBDisplayItem();

    // One refresh: what the timer runs every 250 ms.
    void refresh();

    // The pot number the card shows (the selected one for a following card, after a refresh);
    // -1 before the card is built.
    int potNumber() const { return m_potNumber; }
    bool following() const { return m_following; }
    // The fixed card wears the selection colour.
    bool highlighted() const { return m_highlighted; }

public slots:
    // The texts the operator confirmed in the editors.
    void updatedCode(QString line);
    void updatedLength(QString line);
    void updatedDiameter(QString line);
    void updatedRadius(QString line);
    void updatedCorrection(QString line);
    // Hours, minutes and seconds separated by ":" or "-"; a negative part or a time beyond
    // the range of whole seconds is refused, the pot keeping its maximum time.
    void updatedMaxTime(QString line);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void build();
    SLabel *makeLabel(const char *name, int pixelSize, const QList<int> &geometry);
    KLabel *makeEditor(const char *name, const QList<int> &geometry, const char *slot);
    void placeChild(QWidget *child, const QList<int> &geometry, int pixelSize);

    KToolManager *manager() const;
    // Pot `number` (1-based) of the manager, null outside its list.
    KToolPot *potByNumber(int number) const;
    // The pot the slots and the tip stepping act on.
    KToolPot *currentPot() const { return potByNumber(m_currentNumber); }
    void showRadiusEditor(const KToolPot *pot);

    KXmlItem *m_item;
    bool m_built = false;
    int m_potNumber = -1;
    bool m_following = false;
    // The number of the pot the last refresh or click took as the card's; 0 for none.
    int m_currentNumber = 0;

    SLabel *m_number = nullptr;
    SLabel *m_tip = nullptr;
    SLabel *m_material = nullptr;
    SLabel *m_diameter = nullptr;
    SLabel *m_code = nullptr;
    SLabel *m_length = nullptr;
    SLabel *m_maxTime = nullptr;
    KLabel *m_workTime = nullptr;
    KLabel *m_codeEditor = nullptr;
    KLabel *m_lengthEditor = nullptr;
    KLabel *m_diameterEditor = nullptr;
    KLabel *m_radiusEditor = nullptr;
    KLabel *m_correctionEditor = nullptr;
    KLabel *m_maxTimeEditor = nullptr;
    KProgressBar *m_progress = nullptr;
    KSvgDisplay *m_picture = nullptr;
    std::vector<std::unique_ptr<KXmlItem>> m_editorItems;

    // What the children show, so that a refresh rewrites only what changed.
    int m_shownNumber = -1;
    int m_shownTipIndex = -1;
    int m_shownProgress = -1;
    std::optional<int> m_shownMaxTime;
    std::optional<double> m_shownWorkTime;
    std::optional<double> m_shownLength;
    QString m_shownCode;
    QString m_shownMaterial;
    QString m_shownTip;
    QString m_shownDiameter;

    bool m_refreshRequest = false;
    bool m_highlighted = false;
    QColor m_normalColour;
    QColor m_selectionColour;
    int m_timer = 0;
};
