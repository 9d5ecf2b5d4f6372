class B {
		String value;
}
