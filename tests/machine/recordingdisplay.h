#pragma once

#include <core/kdisplaybase.h>

#include <QList>
#include <QString>
#include <QStringList>

// A value display that keeps what it was handed: each number with its forced flag, each text.
// It counts as a value display (kind 3) and as shown unless the test hides it.
class RecordingDisplay : public KDisplayBase
{
public:
    explicit RecordingDisplay(KXmlItem *item = nullptr) : KDisplayBase(item) { kind = 3; }
    void setValue(double v, bool forced) override
    {
        values << v;
        forcedFlags << forced;
        KDisplayBase::setValue(v, forced);
    }
    bool IsVisible() override { return shown; }
    void setKText(QString text) override
    {
        texts << text;
        m_text = text;
    }
    QString ktext() override { return m_text; }

    QList<double> values;
    QList<bool> forcedFlags;
    QStringList texts;
    bool shown = true;

private:
    QString m_text;
};
