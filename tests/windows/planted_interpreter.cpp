// A stranger's cmd.exe, as one planted beside the program would be: it does nothing and ends with
// a status of its own, which tells that it ran.
int main() { return 77; }
