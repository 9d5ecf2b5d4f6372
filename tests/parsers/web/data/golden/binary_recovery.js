x * (y z);
w = a + );
