#pragma once

#include <views/modelwidget.h>

#include <QVector>
#include <functional>

// The preview with its GL hooks and mouse handlers open to the tests.
class OpenModelWidget : public ModelWidget
{
public:
    explicit OpenModelWidget(QWidget *parent = nullptr) : ModelWidget(parent, 1) {}
    using ModelWidget::drawCall;
    using ModelWidget::mouseMoveEvent;
    using ModelWidget::mousePressEvent;
    using ModelWidget::mouseReleaseEvent;
    using ModelWidget::paintGL;
    using ModelWidget::resizeGL;
    using ModelWidget::wheelEvent;
};

// The preview with its frame's draw calls recorded as they reach GL (and then drawn when a
// context is current). `onCall` runs for each call first, so that a test can move the clock.
class RecordingModelWidget : public OpenModelWidget
{
public:
    explicit RecordingModelWidget(QWidget *parent = nullptr) : OpenModelWidget(parent) {}

    QVector<PreviewDrawCall> calls;
    std::function<void(const PreviewDrawCall &)> onCall;

    // The calls of one kind, or those that draw `mesh`.
    QVector<PreviewDrawCall> of(PreviewDrawCall::Kind kind) const
    {
        QVector<PreviewDrawCall> out;
        for (const PreviewDrawCall &c : calls)
            if (c.kind == kind)
                out << c;
        return out;
    }
    QVector<PreviewDrawCall> drawing(const GLMesh *mesh) const
    {
        QVector<PreviewDrawCall> out;
        for (const PreviewDrawCall &c : calls)
            if (c.mesh == mesh)
                out << c;
        return out;
    }

protected:
    void drawCall(const PreviewDrawCall &call) override
    {
        if (onCall)
            onCall(call);
        calls << call;
        ModelWidget::drawCall(call);
    }
};
