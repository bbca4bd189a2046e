#pragma once

#include <screen/swidget.h>

#include <array>

class KomboBox;
class QCheckBox;
class QLineEdit;
class ZelCNC;

// K2TabScreen: the settings page "Screen": the interface language (a two-letter code), theme,
// button skin and style file, the main window's full-screen, maximized, fixed-size and
// fixed-position modes (pixels), the log pop-ups, the left tab bar, the mouse cursor, five
// options of the 2D view, the units in which linear and rotary axes are shown, the MDI window
// (size and position in pixels) and the on-screen pendant's layout (pendant_widget_cfg).
//
// The rows are built and loaded on the first show only. init loads them from the profile items
// (the variables document first, else the machine builder's "cnc-config.xml") and sets the
// core object's working copies; accept (only while shown) writes the items and the working
// copies back, re-applies the window mode through ZelCNC::changeScreen (once) and moves the
// window through ZelCNC::moveScreen when its fixed position changed. Language, theme, skin and
// style are stored only: they take effect when the profile next loads. GUI thread.
class K2TabScreen : public SWidget
{
    Q_OBJECT

public:
    explicit K2TabScreen(QWidget *parent = nullptr);

    void init() override;
    void accept() override;
    // Copies the pendant rows into pendant_widget_cfg and the pendant view into the core object.
    void applyPendantView();

    // The rows, null until the first show.
    QLineEdit *language = nullptr;
    QLineEdit *theme = nullptr;
    QLineEdit *buttonsSkin = nullptr;
    QLineEdit *style = nullptr;
    QCheckBox *fullScreen = nullptr;
    QCheckBox *maximize = nullptr;
    QCheckBox *fixedSize = nullptr;
    QLineEdit *sizeX = nullptr;
    QLineEdit *sizeY = nullptr;
    QCheckBox *fixedPosition = nullptr;
    QLineEdit *positionX = nullptr;
    QLineEdit *positionY = nullptr;
    QCheckBox *popupMessages = nullptr;
    QCheckBox *hideTabbar = nullptr;
    QCheckBox *hideGrid = nullptr;
    QCheckBox *hideCursor = nullptr;
    QCheckBox *hideTech = nullptr;
    QCheckBox *autoScroll = nullptr;
    QCheckBox *unfoldA = nullptr;
    QCheckBox *rotate2d = nullptr;
    QCheckBox *select2d = nullptr;
    KomboBox *linearUnit = nullptr;
    KomboBox *angularUnit = nullptr;
    QLineEdit *mdiWidth = nullptr;
    QLineEdit *mdiHeight = nullptr;
    QCheckBox *mdiVirtualKeyboard = nullptr;
    QCheckBox *mdiCloseOnEnter = nullptr;
    QLineEdit *mdiX = nullptr;
    QLineEdit *mdiY = nullptr;
    QCheckBox *mdiCenter = nullptr;
    KomboBox *pendantView = nullptr;
    QLineEdit *pendantSizeX = nullptr;
    QLineEdit *pendantSizeY = nullptr;
    // XYZ, A, B, C.
    std::array<QCheckBox *, 4> pendantAxes{};
    std::array<QCheckBox *, 4> pendantJog{};
    QCheckBox *pendantIncDec = nullptr;
    // x1, x10, x100, x1000.
    std::array<QCheckBox *, 4> pendantSteps{};

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void applyUnits(ZelCNC &cnc);
};
