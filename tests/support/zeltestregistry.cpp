#include <support/zeltestregistry.h>

std::vector<ZelTestEntry> &zelTestRegistry()
{
    static std::vector<ZelTestEntry> registry;
    return registry;
}
