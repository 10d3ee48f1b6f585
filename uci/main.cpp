// Program entry; the UCI loop arrives with the front end.
int main() { return 0; }
