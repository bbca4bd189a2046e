#pragma once

#include <functional>
#include <vector>

// Test classes of one executable register themselves here; the shared main runs them in turn.
// Put ZEL_TEST(ClassName) after the class in its .cpp file.
struct ZelTestEntry
{
    const char *name;
    // The file that registered the class (its path as the compiler saw it).
    const char *file;
    std::function<int(int, char **)> run;
};

std::vector<ZelTestEntry> &zelTestRegistry();
// Runs the registered classes in the running application; the number of classes that failed.
// ZEL_TEST_CLASS=TstName runs that class alone. ZEL_TEST_FILES (file names without folders,
// separated by commas) runs the classes those files register: CTest runs each test of a program
// that several tests share that way (zel_test_program in cmake/ZelTargets.cmake). A filter
// that selects no class is a failure, so that a misspelt name never passes as an empty run.
int runZelTests(int argc, char **argv);

struct ZelTestRegistrar
{
    ZelTestRegistrar(const char *name, const char *file, std::function<int(int, char **)> run)
    {
        zelTestRegistry().push_back({name, file, std::move(run)});
    }
};

#define ZEL_TEST(Class)                                                                          \
    static ZelTestRegistrar s_register_##Class(#Class, __FILE__, [](int argc, char **argv) {     \
        Class test;                                                                              \
        return QTest::qExec(&test, argc, argv);                                                  \
    });
