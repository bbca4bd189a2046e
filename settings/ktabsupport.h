#pragma once

#include <QWidget>

// KTabSupport: the remote support page of the screen container. It is an empty page so far. GUI thread.
class KTabSupport : public QWidget
{
    Q_OBJECT

public:
    explicit KTabSupport(QWidget *parent = nullptr);
};
