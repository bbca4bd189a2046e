#pragma once

#include <QWidget>

class NWidget;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class ZelCNC;

// K2UISettings: the settings page "UI Settings" of the operator interface: which main and left
// tabs the screens show, the tab icon and button sizes, the tools widget's columns, buttons and
// decimals, the tabs' background colour, the table picture of the rotation panel, whether
// every style refresh applies the style sheet again, and whether screen items may be edited in
// place for this session.
//
// It keeps them in "cnc-interface-tab-cfg", "cnc-interface-ext-cfg" and
// "cnc-interface-rotation-widget-cfg" and in the core object's interface settings. In-place
// editing is never stored: loading the page switches it off, and accept switches it on only
// until the program ends or a profile is loaded. The older single-value tab items
// ("tab-library" ...) are read, never written; the older "cnc-interface-tab-..." items are
// removed on accept.
//
// A plain widget with its own scroll area that keeps the page's full size. The panels are built
// and loaded once, on the first show, so edits survive leaving the page; accept (called by the
// settings window by name) acts only while the page is visible. GUI thread.
class K2UISettings : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char *ExtItem = "cnc-interface-ext-cfg";
    static constexpr const char *TabItem = "cnc-interface-tab-cfg";
    static constexpr const char *RotationItem = "cnc-interface-rotation-widget-cfg";
    static constexpr const char *XmlEditItem = "cnc-xml-edit-cfg";
    static constexpr int WideLabel = 450;
    static constexpr int LabelWidth = 300;
    static constexpr int ControlWidth = 100;
    static constexpr int TableImages = 3;

    // The core object defaults to the running one.
    explicit K2UISettings(QWidget *parent = nullptr, ZelCNC *core = nullptr);

    // Whether the panels are built (on the first show).
    bool built = false;
    QScrollArea *scrollArea = nullptr;
    NWidget *inner = nullptr;

    // The controls, null until the first show. Every check box is also named after the
    // attribute it is stored in ("xml-edit" for the in-place editing box).
    QCheckBox *xmlEditable = nullptr;
    QCheckBox *reloadStyle = nullptr;
    QButtonGroup *tableImage = nullptr;
    QLineEdit *background = nullptr;
    QSpinBox *precision = nullptr;
    QSpinBox *tabSizeX = nullptr;
    QSpinBox *tabSizeY = nullptr;
    QSpinBox *buttonSizeX = nullptr;
    QSpinBox *buttonSizeY = nullptr;
    // The check box stored in `attribute`; null when none is.
    QCheckBox *box(const QString &attribute) const;

public slots:
    // The items into the controls and the core object's interface settings.
    void init();
    // The controls into the items and the interface settings; only while the page is visible.
    void accept();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    ZelCNC *m_core = nullptr;
};
