// Does one thing the sanitizers must catch, chosen by the argument, then says that it
// survived. Under the sanitizer build each finding must stop it before that line, or a
// real finding elsewhere in the suite could slip past as a warning.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    volatile int big = INT_MAX;
    if (std::strcmp(argv[1], "overflow") == 0) {
        volatile int sum = big + argc; // signed overflow
        std::printf("%d\n", sum);
    } else if (std::strcmp(argv[1], "heap") == 0) {
        char* bytes = static_cast<char*>(std::malloc(8));
        volatile char c = bytes[8 + argc - 2]; // one past the end
        std::printf("%d\n", c);
        std::free(bytes);
    }
    std::printf("survived\n");
    return 0;
}
