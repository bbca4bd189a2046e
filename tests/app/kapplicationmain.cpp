// The app tests run in the program's own application object, so that its event hook is the
// one every event of the tests goes through.
#include <app/kapplication.h>
#include <support/zeltestregistry.h>

int zelTestChildMain(int argc, char **argv)
{
    KApplication app(argc, argv);
    return runZelTests(argc, argv);
}
