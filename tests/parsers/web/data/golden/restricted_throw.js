throw
x;
throw e;
