#pragma once

#include <QObject>

// KSsh: an empty object of the remote-access side; it holds nothing and does nothing. Nothing
// in the program builds one.
class KSsh : public QObject
{
    Q_OBJECT

public:
    explicit KSsh(QObject *parent = nullptr);
    ~KSsh() override;
};
