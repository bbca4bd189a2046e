#pragma once

#include <machine/zelviewsbase.h>

#include <QString>

// The views, drawing nothing; tests override what they watch.
class QuietViews : public ZelViewsBase
{
public:
    void updateDisplay(KXmlItem *) override {}
    void render3d() override {}
    void setLatheVisualisation(bool) override {}
    void loadSTEPChuck(const QString &) override {}
};
