// The program that links the whole ground (src/shell) with nothing above it: it builds only while the ground
// calls nothing above itself.
int main() { return 0; }
