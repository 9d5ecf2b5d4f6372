class Blank {
	void one() {
		int a = 1;
   

		int b = 2;
	}
}
