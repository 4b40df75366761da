#include <cstdio>

int main() {
    std::puts("Cone Kitchen: the game is still being built.");
    return 0;
}
