#pragma once

#include <functional>
#include <vector>

// Test classes of one executable register themselves here; the shared main runs them in turn.
// Put ZEL_TEST(ClassName) after the class in its .cpp file.
struct ZelTestEntry
{
    const char *name;
    std::function<int(int, char **)> run;
};

std::vector<ZelTestEntry> &zelTestRegistry();
// Runs the registered classes in the running application; the number of classes that failed.
int runZelTests(int argc, char **argv);

struct ZelTestRegistrar
{
    ZelTestRegistrar(const char *name, std::function<int(int, char **)> run)
    {
        zelTestRegistry().push_back({name, std::move(run)});
    }
};

#define ZEL_TEST(Class)                                                                          \
    static ZelTestRegistrar s_register_##Class(#Class, [](int argc, char **argv) {               \
        Class test;                                                                              \
        return QTest::qExec(&test, argc, argv);                                                  \
    });
