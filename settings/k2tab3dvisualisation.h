#pragma once

#include <settings/kscrolledpage.h>

class QCheckBox;
class QLineEdit;
class QSpinBox;

// K2Tab3DVisualisation: the settings page "3D Visualisation" for the operate screen's 3D
// program preview: whether it is built and whether its tool cursor follows the machine, the
// toolpath's transparency, the dimension lines, the extent box, the lathe style, the sizes of
// the cursor and of the zero markers, the render time limit (s), the drag distance that starts
// panning on a touch screen (pixels) and the default viewpoint (three angles).
//
// The controls are built and the profile read into them at the first show (the reading rules
// are those of the profile load, machine/tab3dvisualisation_init.h); at every show the
// viewpoint edits show the core object's current viewpoint. accept() (only while shown) writes
// the "cnc-interface-3d-" items and "cnc-interface-touch-screen-config", applies them to the
// core object's 3D settings and redraws the preview; a tuning or size ratio that does not read
// as a number is not stored, and the viewpoint changes only when all three angles read. The
// preview-off and cursor-off flags take effect at the next profile load. GUI thread.
class K2Tab3DVisualisation : public KScrolledPage
{
    Q_OBJECT

public:
    explicit K2Tab3DVisualisation(QWidget *parent = nullptr);

    void accept() override;

    // The controls, null until the first show.
    QCheckBox *previewOff = nullptr;
    QCheckBox *cursorOff = nullptr;
    QLineEdit *tuning = nullptr;
    QLineEdit *cursorSize = nullptr;
    QLineEdit *zerosSize = nullptr;
    QCheckBox *dimension = nullptr;
    QCheckBox *lathe = nullptr;
    QCheckBox *extent = nullptr;
    QSpinBox *renderTime = nullptr;
    QSpinBox *touch = nullptr;
    QLineEdit *viewpoint[3] = {nullptr, nullptr, nullptr};

public slots:
    // Reads the profile into the controls and applies it to the core object's 3D settings.
    void init();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
};
