// The layer link check: each game library is linked whole into a program of
// its own with only the layers below it, so a call that runs up the layers
// fails the build even where no test happens to pull the calling object in.
int main() { return 0; }
