do x; while (c) y
