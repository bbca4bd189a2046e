#pragma once

#include <screen/nwidget.h>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QScrollArea;

// K2TabGCodes: the settings page "G-codes settings": how G-code programs are read. The modal
// defaults at program start (distance mode, arc centre mode, feed and rotary feed units, linear
// and angular unit), the meaning of codes that differ between machine families (G4 P, G18/G19,
// G59, M50, M6, G76, G96, full G2/G3 circles, the G73/G83 slow-down), the program's feed words
// ignored (G-variable 7696), the camera marker preprocessor, single S-codes and the reload of a
// changed program file.
//
// Most options are attributes of "cnc-controller-g-codes-options" (its other attributes belong
// to other pages and are kept); the modal defaults are items of their own that also set
// G-variables 4003, 4006, 7003 and 7004. Built and filled once, on the first show: later shows
// keep what was loaded or typed. accept (only while shown) stores and applies; the G4 P unit and
// the G76 pitch unit reach the core object at the next profile load (ZelCNC::tabgcodes_init,
// which reads the same items). A number edit that does not read falls back: camera Z 19.95,
// circle distance 1e-9 on accept (0.00001 on load), slow-down length 0. GUI thread.
class K2TabGCodes : public NWidget
{
    Q_OBJECT

public:
    static constexpr const char *PageName = "G-codes settings";

    explicit K2TabGCodes(QWidget *parent = nullptr);

    void init();
    void accept() override;

    QScrollArea *scrollArea = nullptr;
    NWidget *page = nullptr;
    // The widgets, null until the first show.
    QCheckBox *autoReload = nullptr;
    QLineEdit *circleDistance = nullptr;
    QLineEdit *slowDownLength = nullptr;
    QCheckBox *toolNumberCheck = nullptr;
    QCheckBox *singleS = nullptr;
    QCheckBox *g18g19Ignore = nullptr;
    QCheckBox *g18Switch = nullptr;
    QCheckBox *g19Switch = nullptr;
    QCheckBox *g76Fusion = nullptr;
    QCheckBox *cameraPreprocessor = nullptr;
    QCheckBox *ignoreFeed = nullptr;
    QLineEdit *cameraZ = nullptr;
    KomboBox *g76PitchUnit = nullptr;
    KomboBox *g96SpeedUnit = nullptr;
    KomboBox *g4PUnit = nullptr;
    KomboBox *m50Meaning = nullptr;
    KomboBox *g59Meaning = nullptr;
    KomboBox *m6Meaning = nullptr;
    KomboBox *distanceMode = nullptr;
    KomboBox *arcMode = nullptr;
    KomboBox *linearUnit = nullptr;
    KomboBox *angularUnit = nullptr;
    KomboBox *rotaryFeedUnit = nullptr;
    KomboBox *feedUnit = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
};
