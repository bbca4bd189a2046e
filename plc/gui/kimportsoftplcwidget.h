#pragma once

#include <screen/kwidget.h>

// KImportSoftPLCWidget: the soft-PLC counterpart of the template page: a modal popup with no
// content and no templates of its own (no soft-PLC templates are offered). GUI thread.
class KImportSoftPLCWidget : public KWidget
{
    Q_OBJECT

public:
    explicit KImportSoftPLCWidget(QWidget *parent = nullptr);
};
