// The whole journey of a user on the program's main window; written next.
