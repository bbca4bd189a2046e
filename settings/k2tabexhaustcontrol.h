#pragma once

#include <settings/kscrolledpage.h>

#include <QList>
#include <QStringList>

class KSvgButton;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QVBoxLayout;
struct k2tabexhaustcontrol_item_t;

// K2TabExhaustControl: the settings page "Exhaust/Extraction control": the sections of a
// cutting table's extraction, each switching one output while an axis position lies inside
// its window (outside when inverted), and the master switch. Kept in the counter item
// "cnc-exhaust-control-sections-counter" (value the number of sections, "enabled") and the
// items "cnc-exhaust-control-section-00" on, and in the core object's section list and enable
// flag, which its exhaust handler reads every 622 ms.
//
// The page is built and loaded at construction; the undo button loads it again, discarding
// rows added or removed since. Rows read through ExhaustSectionReader, the profile load's rule
// (decimal window ends, the axis bounded to X, Y, Z). accept (only while shown) writes the
// rows renumbered from 00 and replaces the core object's list. GUI thread.
class K2TabExhaustControl : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr const char *CounterItem = "cnc-exhaust-control-sections-counter";
    static constexpr const char *SectionItem = "cnc-exhaust-control-section-%02d";
    // Sections read without a counter item, and the numbers accept clears.
    static constexpr int SectionsWithoutCounter = 16;
    static constexpr int SectionNumbers = 64;

    explicit K2TabExhaustControl(QWidget *parent = nullptr);
    ~K2TabExhaustControl() override;

    void accept() override;
    // Destroys one row's widgets, takes its layout out of the column and frees the record.
    void deleteItem(k2tabexhaustcontrol_item_t *row);

    // The rows in screen order.
    QList<k2tabexhaustcontrol_item_t *> rows;
    QCheckBox *enableBox = nullptr;
    QStringList axisNames;
    KSvgButton *addButton = nullptr;
    KSvgButton *undoButton = nullptr;
    QButtonGroup *removeGroup = nullptr;

public slots:
    void init();
    // Appends an empty row above the button row.
    k2tabexhaustcontrol_item_t *addExItem();
    // Removes the row whose remove button is `button`.
    void removeExItem(QAbstractButton *button);

private:
    QVBoxLayout *m_column = nullptr;
};
