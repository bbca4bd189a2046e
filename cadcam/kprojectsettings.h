#pragma once

#include <screen/zelitemswidget.h>

#include <QList>

class KLabel;
class KSvgButton;
class KXButton;
class KXmlItem;

// KProjectSettings: the CAM page's project settings popup, the panel "ucad-project-settings".
// It shows and edits the project-wide cutting defaults the core object holds: kerf width and
// side, lead length, type and style, overcut size, and the nesting minimums and merge length
// (those three for the session only). Kerf, lead, overcut, style and side go to the profile
// item "cnc-interface-hpgl-import" (made when missing) on every save; the changes that alter
// cut paths emit applySettings(). Every show reloads the values, every hide saves them. A typed
// kerf or lead length below 0 is refused: the field shows the value in use again and nothing
// is saved or emitted. Owns the items made for its buttons. GUI thread.
class KProjectSettings : public ZelItemsWidget
{
    Q_OBJECT

public:
    explicit KProjectSettings(QWidget *parent);
    ~KProjectSettings() override;

    double kerf = 0.0;
    double leadLength = 0.3;

    KLabel *leadDisplay = nullptr;
    KSvgButton *leadMinusButton = nullptr;
    KSvgButton *leadPlusButton = nullptr;
    KXButton *leadsOffButton = nullptr;
    KXButton *leadsInOutButton = nullptr;
    KXButton *leadsInButton = nullptr;
    KXButton *leadLineArcButton = nullptr;
    KXButton *leadLineButton = nullptr;
    KLabel *kerfDisplay = nullptr;
    KSvgButton *kerfMinusButton = nullptr;
    KSvgButton *kerfPlusButton = nullptr;
    KXButton *externalButton = nullptr;
    KXButton *internalButton = nullptr;
    KLabel *minContourLengthDisplay = nullptr;
    KLabel *minContourAreaDisplay = nullptr;
    KLabel *mergeLengthDisplay = nullptr;
    KLabel *overcutDisplay = nullptr;
    KSvgButton *closeButton = nullptr;

signals:
    void applySettings();

public slots:
    void saveSettings();
    void loadSettings();
    void updateOvercutLength(QString line);
    void updateMergeLength(QString line);
    void updateNestingMinContourArea(QString line);
    void updateNestingMinContourLength(QString line);
    void slotButtonInternal();
    void slotButtonExternal();
    void updateKerf(QString text);
    void updateLead(QString text);
    void slotKerfMinus();
    void slotKerfPlus();
    void slotLeadMinus();
    void slotLeadPlus();
    void slotLeadsOff();
    void slotLeadsIn();
    void slotLeadsInOut();
    void slotLeadLineArc();
    void slotLeadLine();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    KLabel *display(const QString &format);
    KXButton *choiceButton(const QString &xattr, const QString &images, const QString &name,
                           const QString &ref, int width, int height);
    // The kerf and the lead length made from their fields' texts and the core object.
    void setKerf(double value);
    void setLeadLength(double value);
    void setLeadType(int type);
    void setKerfSide(int side);
    void showLeadStyle();

    QList<KXmlItem *> ownedItems;
};
