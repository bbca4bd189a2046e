#include <cam/camcore.h>

#include <core/zelcncbase.h>

namespace {

// Stands for the core object while none exists: the seam's defaults, G-variables all 0 and
// nothing stored.
class NoProfileCore : public ZelCNCBase
{
public:
    double getFVariable(int) override { return 0.0; }
    int getIVariable(int) override { return 0; }
    void setGVariable(int, double) override {}
    void setVariable(int, double) override {}
};

} // namespace

ZelCNCBase &camCore()
{
    static NoProfileCore defaults;
    return zelcnc ? *zelcnc : defaults;
}
