// The floor of a process start: a statically linked program that prints one line.
#include <cstdio>

int main() {
    std::puts("hello, world");
    return 0;
}
