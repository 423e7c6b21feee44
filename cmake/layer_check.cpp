// The entry point of the layer checks: each links one whole library against
// the layers below it and is never run.
int main() { return 0; }
