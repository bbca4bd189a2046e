/*
 * Hands the process arguments to zelMain and returns its result as the exit code.
 */
#include <app/zelmain.h>

int main(int argc, char *argv[])
{
    return zelMain(argc, argv);
}
