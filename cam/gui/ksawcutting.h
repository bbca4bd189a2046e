#pragma once

#include <screen/nwidget.h>

#include <QString>
#include <QStringList>

class K2Display;
class KSvgButton;
class KSvgToggleSwitch;
class KXmlItem;

// KSawCutting: the saw-cutting strip of the work screen. The operator sets the number of cuts,
// the plunge and cut speeds, the distance between cuts and the material thickness and picks the
// X or Y saw; play stores them in the profile item "cnc-saw-cutting" and builds the saw program
// of parallel straight cuts from them and the machine's saw settings of the same item. The
// program runs directly after the operator's confirmation, or, with "generate" "yes", is written
// as "_saw_cutting_.nc" into the first writable job folder and loaded. GUI thread.
class KSawCutting : public NWidget
{
    Q_OBJECT

public:
    // The item is not used: the values live in "cnc-saw-cutting".
    KSawCutting(QWidget *parent, KXmlItem *item);

    // The displays and the switch from the item; nothing changes without it.
    void init();
    // The displays and the switch into the item (created when missing) and a save of the main
    // and PLC documents; only while the strip is visible.
    void accept() override;
    // The job file last written; empty before the first.
    QString getFilename() const { return lastFile; }

    bool dataValid = true;
    const QString normalColor = QStringLiteral("#f0f0f0");
    QString lastFile;

    KSvgButton *playButton = nullptr;
    KSvgToggleSwitch *axisSwitch = nullptr;
    K2Display *cutsDisplay = nullptr;
    K2Display *downSpeedDisplay = nullptr;
    K2Display *cutSpeedDisplay = nullptr;
    K2Display *distanceDisplay = nullptr;
    K2Display *thicknessDisplay = nullptr;
    KSvgButton *closeButton = nullptr;

public slots:
    // Marks every display red whose text is neither empty nor a number; dataValid after all.
    void validateData();
    // Stores the strip, builds the program and runs it or writes and loads it; nothing while a
    // display is invalid.
    void play();

private:
    // Builds the saw program from the item into `lines`: false, with nothing built, when the
    // item is missing, "distance" is not a number or there are too many cuts (the operator
    // told). Unreadable cut-line ends are written back into the item as 0 and 1000.
    static bool buildProgram(KXmlItem *item, QStringList &lines, bool &generate);
    // The job file into the first writable job folder, loaded.
    void writeJob(const QStringList &lines);
};
