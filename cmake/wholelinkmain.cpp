// The program that links every object of the product's libraries (cmake/ZelLinkCheck.cmake):
// only its link matters, it is never run.
int main()
{
    return 0;
}
