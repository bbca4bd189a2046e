#pragma once

#include <views/modelwidget.h>

// The preview with its GL hooks and mouse handlers open to the tests.
class OpenModelWidget : public ModelWidget
{
public:
    explicit OpenModelWidget(QWidget *parent = nullptr) : ModelWidget(parent, 1) {}
    using ModelWidget::mouseMoveEvent;
    using ModelWidget::mousePressEvent;
    using ModelWidget::mouseReleaseEvent;
    using ModelWidget::resizeGL;
    using ModelWidget::wheelEvent;
};
