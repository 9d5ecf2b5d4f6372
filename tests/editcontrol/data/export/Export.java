class Export {
	String s = "<&> \\ é";
    int f() { return 1; }
}
