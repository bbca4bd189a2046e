#pragma once

#include <core/tubesettings.h>
#include <tube/model/cad3d_properties_t.h>

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class KPart3d;
class KXmlItem;
class Widget3D;

// CAD3D: the tube and profile CAD screen, made over the work screen or from an item. So far it
// shows the tube of a new project's defaults in its 3D view (Widget3D, made at the first show
// and filling the page), rebuilds it 100 ms after a property change (updateTube) and writes the
// tube's cutting program (generateTubePlasma). While it is shown it covers the work screen's
// central panels; hiding it shows them again. GUI thread.
class CAD3D : public QWidget
{
    Q_OBJECT

public:
    CAD3D(QWidget *parent, KXmlItem *item);
    ~CAD3D() override;

    // The 3D view; made on first use (the first show).
    Widget3D *widget3d();
    // One tube update: the update timer stopped, the imported model's measured sizes cleared,
    // the solid rebuilt from the property tree, generateConfig(), the cut edges read back, the
    // lead pass of the profile kind (an unknown kind logged) and the contours drawn.
    void updateTube();
    // The tube part's xOffset from its cut ends by the chuck's side (1: the smaller minimum X,
    // 2: the larger maximum X, else unchanged), the job values taken from the settings, then
    // the end bevels.
    void generateConfig();
    // The part's print record from the job values and the part's effective sizes; the
    // offsets and the ramp stay.
    void copyPrintData(KPart3d *part);
    static void copyPrintData(KPart3d *part, const cad3d_settings_t &values);
    // The job's header for the part whose record is filled (name, modes, the tube's controller
    // variables, the lift on the orientation's tilt axis, the user's lines) and its footer;
    // every entry one line ending with CR LF.
    static QStringList jobHeader(const KPart3d &part, const QString &name, bool inch,
                                 const QStringList &user);
    static QStringList jobFooter(const QStringList &user);
    // Writes the tube's program "Tube-yyyy-MMdd-hhmm.nc" in the program folder (Latin-1,
    // whole or not at all) and loads it as the job; returns its path, empty when nothing was
    // written. Refused, with a log line and an operator message and before any line is made:
    // a tube orientation other than 1 or 2, and a profile other than a round tube on
    // orientation 2 (its writers turn the tube on A). A round or rectangular tube with an
    // empty end contour writes nothing ("Part==Left or Part==Right is Empty, no job
    // generated"); a file that cannot be written is logged ("Error open for write file:") and
    // told to the operator, and the job loaded before stays.
    QString generateTubePlasma();
    // The folder the program goes to: the core object's first job folder unless set.
    QString programFolder;
    // The tube project tree; a new project's defaults at first.
    cad3d_properties_t root;
    // Starts a rebuild in 100 ms.
    QTimer updateTimer;
    // The job values copyPrintData copies, taken by generateConfig.
    cad3d_settings_t jobValues;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Widget3D *view = nullptr;
    bool shownOnce = false;
};
