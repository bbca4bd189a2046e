#pragma once

#include <QListWidget>

// KListWidget: a list widget styled by the interface style sheet (HMIStyle), applied when it is
// made. GUI thread.
class KListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit KListWidget(QWidget *parent = nullptr);
};
