class Spaces {
void run() {
	if (true) {
		return;
	}
}
}
