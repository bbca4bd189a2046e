#pragma once

#include <app/workview.h>
#include <screen/modelwidgetbase.h>
#include <screen/ncviewbase.h>

#include <QStringList>
#include <QWidget>

// A 2D view that records the calls of the work screen, one line each.
class RecordingToolpathView : public QWidget, public NCViewBase
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    void setRulers(KRuler *, KRuler *) override {}
    void initWorkview() override { calls << QStringLiteral("initWorkview"); }
    void updatePosition(ZelXPoint p, uint32_t driveCode, int work) override
    {
        calls << QStringLiteral("updatePosition %1 %2 %3 %4")
                     .arg(p.x)
                     .arg(p.y)
                     .arg(driveCode)
                     .arg(work);
    }
    void resetTrace() override { calls << QStringLiteral("resetTrace"); }
    void fixFirstG0() override { calls << QStringLiteral("fixFirstG0"); }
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

    QStringList calls;

signals:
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

    QStringList calls;
};

// A work screen whose preview records.
class RecordingWorkView : public WorkView
{
public:
    using WorkView::WorkView;

    RecordingPreview *recordingPreview() const
    {
        return qobject_cast<RecordingPreview *>(preview.data());
    }
    RecordingToolpathView *recordingView() const
    {
        return qobject_cast<RecordingToolpathView *>(twoDView.data());
    }

protected:
    QWidget *newModelWidget(QWidget *parent) override { return new RecordingPreview(parent); }
};
