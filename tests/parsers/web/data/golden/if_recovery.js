if (a b) c;
