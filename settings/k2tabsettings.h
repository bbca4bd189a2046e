#pragma once

#include <screen/nwidget.h>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// K2TabSettings: the tree of the macro wizard pages. Its groups "Macro Wizard", "Probing
// Wizard" and "Special Purpose" and the page "Macro List" stand at the top; under the groups
// the pages that later folders register with ZelViewFactories, each made once by its name
// without being shown (the axis homing pages "Homing X" to "Homing V", titled with the
// translated "Homing" and the axis letter). A name nobody registered gets no entry. Choosing an
// entry shows its page beside the tree. GUI thread.
class K2TabSettings : public NWidget
{
    Q_OBJECT

public:
    // The group names, and the name of the page that stands at the top.
    static constexpr const char *MacroWizardGroup = "Macro Wizard";
    static constexpr const char *ProbingWizardGroup = "Probing Wizard";
    static constexpr const char *SpecialPurposeGroup = "Special Purpose";
    static constexpr const char *MacroListPageName = "Macro List";
    // The factory name and title of the tool change page.
    static constexpr const char *ToolChangePageName = "Tool Change";

    // The factory name of the homing page of axis 0 (X) to 7 (V).
    static QString homingPageName(int axis);

    explicit K2TabSettings(QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    // The page made by the factory of `name`; null when none was made.
    QWidget *page(const QString &name) const;
    // Chooses the entry of the page `name`; false when it has none.
    bool showPage(const QString &name);
    // The page shown; null while a group is chosen.
    QWidget *currentPage() const;

public slots:
    // While the tree is visible: the page shown stores its controls (its accept()), then the
    // profile documents are saved.
    void accept() override;

private:
    void addTabs();
    void addPage(QTreeWidgetItem *group, const QString &name, const QString &title);
    void choose(QTreeWidgetItem *entry);

    QTreeWidget *m_tree = nullptr;
    QStackedWidget *m_stack = nullptr;
    // The empty page shown while a group is chosen.
    QWidget *m_none = nullptr;
};
