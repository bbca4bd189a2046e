#pragma once

#include <core/zelxpoint.h>
#include <screen/kwidget.h>

#include <QPointer>
#include <QString>

class K2Display;
class KSvgButton;
class QLabel;
class QProgressBar;
class QTimer;
class ZelJob;

// SearchPositionDialog: the popup that finds the line of the loaded job (KJob) nearest to where
// the machine stands, to resume an interrupted job there. Its reference is the machine's work
// position when it is shown; a search walks the job's records in batches of 1000, 2 ms apart,
// and reports the line or arc whose start point lies nearest (in X, Y and Z, or in X and Y
// only), the earliest of equal ones; OK makes the line in the line display the job's current
// line (ZelJob::setCmdByLine). Not modal, centred on its parent, 660 x 400; the screen engine
// makes it once ("SearchPositionDialog") and shows it again for every "search-nc-position":
// it only hides. A show after another job was loaded forgets the result of the one before.
// Owned by its parent widget. GUI thread.
class SearchPositionDialog : public KWidget
{
    Q_OBJECT

public:
    static constexpr int BatchSize = 1000;
    static constexpr int BatchPauseMs = 2;
    static constexpr int ProgressRange = 1000;

    explicit SearchPositionDialog(QWidget *parent);
    ~SearchPositionDialog() override;

    // One batch: the records from nextRecord up to batchEnd; at the end of the job the search
    // ends, after a full batch the next one is due in BatchPauseMs.
    void searchIn();
    // A search is under way.
    bool searching() const;

    // 1: distances in X and Y only.
    int xyOnly = 0;
    // Added to every record's start point before it is compared.
    ZelXPoint searchOffset;
    ZelXPoint referencePoint;
    double bestDistance = 1e12;
    int nextRecord = 0;
    int batchEnd = 0;

    K2Display *referenceDisplays[3] = {nullptr, nullptr, nullptr};
    QLabel *foundLabels[3] = {nullptr, nullptr, nullptr};
    K2Display *lineDisplay = nullptr;
    QLabel *distanceXY = nullptr;
    QLabel *distanceXYZ = nullptr;
    KSvgButton *searchXYButton = nullptr;
    KSvgButton *searchXYZButton = nullptr;
    KSvgButton *cancelButton = nullptr;
    KSvgButton *okButton = nullptr;
    QProgressBar *progressBar = nullptr;
    QTimer *resumeTimer = nullptr;

public slots:
    void updateCurrentPosition();
    void findPositionStart();
    void findPositionStart2D();
    void findPositionResume();
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeHandler() override;

private:
    void startSearch(int xy);
    void endSearch();
    // The found line (the line display's number - 1) made the job's current line.
    void applyLine();
    // The line display and the found labels emptied.
    void clearResult();

    // The job and its file name the last search was made on.
    QPointer<ZelJob> m_searchedJob;
    QString m_searchedFile;
};
