/*
 * Test doubles for the work screen turn the calls they receive into text lines, which a test reads
 * back from each double's own list. The 2D view gets in through NCViewBase's factory, the preview
 * through an overridden virtual of the work screen. WorkViewTestScope prepares the process-wide
 * state they depend on: kglobal, the ports, the screens and that factory. So it must be built
 * before a work screen and outlive it.
 */
#pragma once

#include <app/workview.h>
#include <app/zelmain.h>
#include <core/kglobal.h>
#include <machine/zelguineighbours.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <screen/modelwidgetbase.h>
#include <screen/ncviewbase.h>
#include <screen/zelscreenengine.h>
#include <support/testfiles.h>

#include <QScopedPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

// A 2D view that records the calls of the work screen, one line each.
class RecordingToolpathView : public QWidget, public NCViewBase
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    // Leaves no line in the record, so a test that compares the whole list need not expect it.
    void setRulers(KRuler *, KRuler *) override {}
    void initWorkview() override { calls << QStringLiteral("initWorkview"); }
    void updatePosition(ZelXPoint p, uint32_t driveCode, int work) override
    {
        // QString::arg writes a double with six significant digits, so an x of 1234.5678 is
        // recorded as 1234.57. Expected lines must be written the same way.
        calls << QStringLiteral("updatePosition %1 %2 %3 %4")
                     .arg(p.x)
                     .arg(p.y)
                     .arg(driveCode)
                     .arg(work);
    }
    void resetTrace() override { calls << QStringLiteral("resetTrace"); }
    void fixFirstG0() override { calls << QStringLiteral("fixFirstG0"); }
    // The bool is recorded as a number: makeScene(true) gives "makeScene 1".
    void makeScene(bool fit) override { calls << QStringLiteral("makeScene %1").arg(fit); }
    void updateCutLineNumber(int index, int line) override
    {
        calls << QStringLiteral("updateCutLineNumber %1 %2").arg(index).arg(line);
    }
    void moveMarker(int index, const ZelXPoint &p) override
    {
        calls << QStringLiteral("moveMarker %1 %2 %3").arg(index).arg(p.x).arg(p.y);
    }
    void setViewWorkOffset(double x, double y) override
    {
        calls << QStringLiteral("setViewWorkOffset %1 %2").arg(x).arg(y);
    }
    void setScale(double factor, bool keepCentre) override
    {
        // Seventeen digits tell any two doubles apart, which six would not. The price is that 0.1
        // reads 0.10000000000000001, so expected text is best made with the same format.
        calls << QStringLiteral("setScale %1 %2").arg(factor, 0, 'g', 17).arg(keepCentre);
    }
    void fitToViewRefresh() override { calls << QStringLiteral("fitToViewRefresh"); }
    void moveScene(double dx, double dy) override
    {
        calls << QStringLiteral("moveScene %1 %2").arg(dx).arg(dy);
    }
    void setZoomCentre(double x, double y) override
    {
        calls << QStringLiteral("setZoomCentre %1 %2").arg(x).arg(y);
    }
    void startRuler() override { calls << QStringLiteral("startRuler"); }
    // The pointer is dropped: the record shows that a program change came, not which job it
    // carried.
    void changeProgramL(ZelJob *) override { calls << QStringLiteral("changeProgramL"); }
    void changeProgram(QVector<QCmdRec *> *) override { calls << QStringLiteral("changeProgram"); }
    void changeProgramFile(const QString &name) override
    {
        // An empty name leaves the line ending in a space.
        calls << QStringLiteral("changeProgramFile ") + name;
    }
    void clearPhantome() override { calls << QStringLiteral("clearPhantome"); }
    void setPhantomShown(bool shown) override
    {
        calls << QStringLiteral("setPhantomShown %1").arg(shown);
    }
    // Counts whole lines that are equal, not prefixes: count("makeScene") is 0 after
    // makeScene(true), count("makeScene 1") is 1.
    int count(const QString &call) const { return calls.count(call); }

    // Grows in the order of the calls and is never emptied here, so a test interested in one step
    // clears it first.
    QStringList calls;

signals:
    // The class emits none of these itself; a test can emit them to act as a view that was zoomed,
    // moved or pointed at.
    void scaleChanged(double scale);
    void viewportChanged(double x, double y, double scale);
    void mouseChanged(double x, double y);
};

// The recording view as the ruler frames' 2D view while it lives.
class ScopedRecordingToolpathViews
{
public:
    ScopedRecordingToolpathViews()
    {
        NCViewBase::setFactory(
            [](QWidget *parent, const QString &) { return new RecordingToolpathView(parent); });
    }
    // Leaves no factory rather than the one set before, so two of these scopes must not overlap:
    // the end of the inner one would take the factory from the outer one.
    ~ScopedRecordingToolpathViews() { NCViewBase::setFactory(nullptr); }
    ScopedRecordingToolpathViews(const ScopedRecordingToolpathViews &) = delete;
    ScopedRecordingToolpathViews &operator=(const ScopedRecordingToolpathViews &) = delete;
};

// A preview that records the calls of the work screen.
class RecordingPreview : public QWidget, public ModelWidgetBase
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    void setCurrentPoint(const ZelXPoint &p) override
    {
        calls << QStringLiteral("setCurrentPoint %1 %2").arg(p.x).arg(p.y);
    }
    void setCurrentProgramPoint(const ZelXPoint &p) override
    {
        calls << QStringLiteral("setCurrentProgramPoint %1 %2").arg(p.x).arg(p.y);
    }
    void WorkOffsetChanged() override { calls << QStringLiteral("WorkOffsetChanged"); }
    void setModeLathe(bool on) override { calls << QStringLiteral("setModeLathe %1").arg(on); }
    void changeProgramL() override { calls << QStringLiteral("changeProgramL"); }

    QStringList calls;
};

// A work screen whose preview records.
class RecordingWorkView : public WorkView
{
public:
    using WorkView::WorkView;

    RecordingPreview *recordingPreview() const
    {
        // Null when there is no preview or it is of another class, so check the result before
        // reading its calls.
        return qobject_cast<RecordingPreview *>(preview.data());
    }
    RecordingToolpathView *recordingView() const
    {
        // Null as well when the 2D view did not come from the factory that
        // ScopedRecordingToolpathViews sets.
        return qobject_cast<RecordingToolpathView *>(twoDView.data());
    }

protected:
    // A virtual call made inside WorkView's constructor would run WorkView's own version; this one
    // answers calls made after that constructor has ended.
    QWidget *newModelWidget(QWidget *parent) override { return new RecordingPreview(parent); }
};

// A work screen test's world: the home and working folders in temporary folders with the
// factory profiles, the factory profile current, the built-in simulator on ports the system
// picks, a screen engine as the core object's screens, and the recording 2D views; all put
// back when it goes.
class WorkViewTestScope
{
public:
    // The copy is taken in the initialiser list, before clearStartGlobals and the lines below
    // change kglobal.
    WorkViewTestScope() : m_saved(kglobal)
    {
        clearStartGlobals();
        // The folders must be switched before checkProfilesFolder runs, or it would work on the
        // real home and working folders.
        m_scope.reset(new ScopedHomeAndWorkingDir(home.path(), work.path()));
        checkProfilesFolder(false);
        kglobal.currentProfile = QStringLiteral("default");
        kglobal.linkMode = 0;
        setDisplayMode(QString());
        // With port 0 the system hands out a free port, so tests running side by side do not
        // collide on a fixed number.
        CPrivodSimulator::SimulatorPort = 0;
        CRUDP_Master::MasterPort = 0;
        // The call returns the neighbours that were set, which the destructor needs.
        m_previous = setZelGuiNeighbours({nullptr, &screens, &screens, &screens});
        m_views.reset(new ScopedRecordingToolpathViews);
    }
    ~WorkViewTestScope()
    {
        // Backs out in the opposite order. The neighbours point at the member screens, which dies
        // after this body, so they have to be replaced here.
        m_views.reset();
        setZelGuiNeighbours(m_previous);
        CPrivodSimulator::SimulatorPort = CPrivodSimulator::DefaultPort;
        m_scope.reset();
        kglobal = m_saved;
    }
    WorkViewTestScope(const WorkViewTestScope &) = delete;
    WorkViewTestScope &operator=(const WorkViewTestScope &) = delete;

    // The constructor goes on even when a temporary folder could not be made, so a test asks this
    // first.
    bool valid() const { return home.isValid() && work.isValid(); }

    // Both folders are deleted after the destructor's body has run, when m_scope has already been
    // let go.
    QTemporaryDir home;
    QTemporaryDir work;
    ZelScreenEngine screens;

private:
    kglobal_t m_saved;
    QScopedPointer<ScopedHomeAndWorkingDir> m_scope;
    QScopedPointer<ScopedRecordingToolpathViews> m_views;
    ZelGuiNeighbours m_previous;
};
